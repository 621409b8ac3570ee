#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumivar");
    QLabel aviso("Lumivar: em construção");
    aviso.setWindowTitle("Lumivar");
    aviso.setAlignment(Qt::AlignCenter);
    aviso.resize(439, 439);
    aviso.show();
    return QApplication::exec();
}
