#include "app/MainWindow.h"

namespace kz {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
}

} // namespace kz
