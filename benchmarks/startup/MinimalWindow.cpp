// The least a Qt Quick program does to show a window the size of the application's: the yardstick of its start-up.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Window
Window {
    width: 390
    height: 844
    visible: true
    title: "Minimal"
    Text { anchors.centerIn: parent; text: "Hello" }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
