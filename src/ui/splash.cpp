#include "ui/splash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace qs {

TSplash::TSplash(const QPixmap& picture, const QIcon& icon)
    // On top of every window until the main window is ready: it is shown while the main
    // window already stands on the screen.
    // A frameless tool window: no title bar, so nothing to minimise or maximise; the step under
    // way is painted on the picture.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(picture) {
  setObjectName(QStringLiteral("splash"));
  setFixedSize(642, 359);
  setWindowIcon(icon);
  setWindowTitle(QStringLiteral("Loading..."));
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

void TSplash::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  update();
  // The start-up runs on this thread; one pass of the event loop shows the change.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplash::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_.isNull())
    painter.fillRect(rect(), palette().window());
  else
    painter.drawPixmap(rect(), picture_);
  // The step under way, on a band along the bottom edge.
  const QRect band(0, height() - 24, width(), 24);
  painter.fillRect(band, QColor(0, 0, 0, 140));
  painter.setPen(Qt::white);
  painter.drawText(band.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
}

}  // namespace qs
