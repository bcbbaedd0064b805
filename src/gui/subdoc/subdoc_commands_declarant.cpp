// The copy-from check and the pictures of the declarant kind of the second editor.
#include "subdoc/subdoc_commands.h"

#include <QIcon>
#include <QPainter>

namespace subdoc {

// Produces the message of the copy-from command and the 20-by-20 toolbar picture of the declarant
// kind. CopyFromMessage asks for a field to be chosen first when the element id is negative. For
// any other id it says that copying between instances is done in the main window. DeclarantPicture
// uses a theme icon when the theme has one, and paints its own only when it does not.
QString CopyFromMessage(int elementId) {
    if (elementId < 0) return QStringLiteral("Сначала выберите показатель для копирования.");
    return QStringLiteral("Копирование показателя из другого экземпляра раздела в этом окне не выполняется: "
                          "здесь редактируется одно значение. Скопируйте его в основном окне программы.");
}

QPixmap DeclarantPicture(bool person) {
    // The person and organisation kinds ask the theme for different icon names; a null icon means
    // the theme has none.
    const QIcon themed =
        QIcon::fromTheme(person ? QStringLiteral("avatar-default") : QStringLiteral("x-office-address-book"));
    if (!themed.isNull()) return themed.pixmap(20, 20);
    QPixmap picture(20, 20);
    // A new QPixmap's contents are undefined, so it is cleared first; the corners left unpainted
    // then show the toolbar behind.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 100);
    p.setPen(QPen(ink, 1.2));
    if (person) {
        // A head and shoulders.
        p.setBrush(QColor(240, 210, 170));
        p.drawEllipse(QRectF(6.5, 2.5, 7, 7));
        p.setBrush(QColor(90, 120, 190));
        // Angles are in sixteenths of a degree, so 0 to 2880 is the upper half of an ellipse that
        // runs from y 11 to 25. Only y 11 to 18 falls on the picture, which gives the shoulders.
        p.drawChord(QRectF(3.5, 11, 13, 14), 0, 180 * 16);
    } else {
        // A building with windows.
        p.setBrush(QColor(200, 200, 190));
        p.drawRect(QRectF(4.5, 3.5, 11, 14));
        p.setBrush(QColor(90, 120, 190));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col) p.drawRect(QRectF(6.5 + col * 4.5, 5.5 + row * 4, 2.5, 2.5));
    }
    return picture;
}

} // namespace subdoc
