#pragma once
// TAboutBox ("Sobre"): the About box of the main window, with the product name, its version,
// what it is, and an OK button. Created on first use and kept.
#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  public:
    explicit TAboutBox(QWidget* dono);

    QLabel* ProductName;
    QLabel* Version;  // "Versão" and the program's version
    QLabel* Comments;
    QPushButton* OKButton;
};
