/*
 * Every icon is drawn on a transparent square of 24 by 24 pixels, with coordinates written for
 * that size. criaIcone sets the common pen and brush, then picks one helper by enum value. The
 * helpers change the painter's state freely, and most do not restore it, which works because each
 * picture gets its own painter and a single helper call.
 */
#include "ui/Icones.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <array>

namespace {

constexpr int lado = 24;
const QColor tinta(30, 60, 140);

// A filled arrow head pointing along the angle (degrees, 0 to the right, 90 up).
void seta(QPainter& p, double graus) {
    p.save();
    p.translate(lado / 2.0, lado / 2.0);
    // QPainter turns clockwise for positive angles, hence the minus sign: at 90 the tip (10, 0)
    // lands at (12, 2), the top of the icon.
    p.rotate(-graus);
    const QPolygonF forma{{10, 0}, {0, -8}, {0, -3}, {-9, -3}, {-9, 3}, {0, 3}, {0, 8}};
    p.drawPolygon(forma);
    p.restore();
}

// A box in perspective with an arrow going into it (forward) or coming out of it (back).
void profundidade(QPainter& p, bool frente) {
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 18, 18));
    p.drawRect(QRectF(8, 8, 8, 8));
    p.drawLine(QPointF(3, 3), QPointF(8, 8));
    p.drawLine(QPointF(21, 3), QPointF(16, 8));
    p.drawLine(QPointF(3, 21), QPointF(8, 16));
    p.drawLine(QPointF(21, 21), QPointF(16, 16));
    p.setBrush(tinta);
    // The dot alone tells the two pictures apart: radius 2.5 stays inside the inner square, whose
    // half side is 4, while 5.5 spills over its edges.
    const double r = frente ? 2.5 : 5.5;
    p.drawEllipse(QPointF(12, 12), r, r);
}

void lupa(QPainter& p, bool mais) {
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(QPen(tinta, 3, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 7.07 from the lens centre, just outside its radius of 7.
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(tinta, 2));
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    if (mais) {
        p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
    }
}

// Three quarters of a circle ending in an arrow head, clockwise (direita) or not.
void giro(QPainter& p, bool direita) {
    if (!direita) {
        // Mirrors the picture by mapping x to 24 - x, so the arrow tip drawn at x = 6 appears at
        // 18.
        p.translate(lado, 0);
        p.scale(-1, 1);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tinta, 2.5));
    QPainterPath arco;
    arco.arcMoveTo(QRectF(4, 4, 16, 16), 180);
    // A negative sweep runs clockwise: from the left point (4, 12) over the top and the right to
    // the bottom (12, 20), where the arrow head begins.
    arco.arcTo(QRectF(4, 4, 16, 16), 180, -270);
    p.drawPath(arco);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    p.drawPolygon(QPolygonF{{12, 16}, {12, 24}, {6, 20}});
}

// Four corner marks around a small box: everything brought into the frame.
void enquadra(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tinta, 2.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const auto& [x, y, dx, dy] :
         {std::array<double, 4>{3, 3, 1, 1}, {21, 3, -1, 1}, {3, 21, 1, -1}, {21, 21, -1, -1}}) {
        // dx and dy point inward from the corner: {21, 3, -1, 1} joins (21, 9), (21, 3) and (15,
        // 3).
        p.drawPolyline(QPolygonF{{x, y + 6 * dy}, {x, y}, {x + 6 * dx, y}});
    }
    p.setPen(QPen(tinta, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 8.5, 7, 7));
}

}  // namespace

QIcon criaIcone(Icone qual) {
    QPixmap figura(lado, lado);
    // A new pixmap has undefined contents, so it is cleared before drawing.
    figura.fill(Qt::transparent);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(tinta, 1.5));
    p.setBrush(tinta);
    switch (qual) {
        case Icone::direita:
            seta(p, 0);
            break;
        case Icone::cima:
            seta(p, 90);
            break;
        case Icone::esquerda:
            seta(p, 180);
            break;
        case Icone::baixo:
            seta(p, 270);
            break;
        case Icone::frente:
            profundidade(p, true);
            break;
        case Icone::tras:
            profundidade(p, false);
            break;
        case Icone::zoomIn:
            lupa(p, true);
            break;
        case Icone::zoomOut:
            lupa(p, false);
            break;
        case Icone::rotacionaDireita:
            giro(p, true);
            break;
        case Icone::rotacionaEsquerda:
            giro(p, false);
            break;
        case Icone::enquadrar:
            enquadra(p);
            break;
    }
    // Painting ends before the pixmap is copied into the icon, so the icon takes the finished
    // picture.
    p.end();
    return QIcon(figura);
}
