/*
 * Styles the application, shows the main window and runs its event loop.
 */
#include <QApplication>

#include "window/look.h"
#include "window/main_window.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    apply_look(app);
    main_window window;
    window.show();
    return QApplication::exec();
}
