// The forms of the main window and its dialogs live in this folder.
