#include "ui/widgets/WidgetMessagePresenter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace ui {
namespace {

// The window the user is working in: a modal dialog over the main window
// when one is open. Right after a box closes no window is active yet, so a
// second box goes over the one main window shown.
QWidget* workingWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* shown = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isMinimized() && window->windowType() == Qt::Window) {
            if (shown)
                return nullptr;
            shown = window;
        }
    }
    return shown;
}

int showCentred(QMessageBox& box)
{
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Over a window, Qt centres the box on it, frame included.
    if (!box.parentWidget()) {
        box.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
    }
    return box.exec();
}

} // namespace

void WidgetMessagePresenter::present(MessageKind kind, const QString& text)
{
    QMessageBox box(workingWindow());
    box.setText(text);
    switch (kind) {
    case MessageKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    showCentred(box);
}

bool WidgetMessagePresenter::ask(const QString& question)
{
    QMessageBox box(workingWindow());
    box.setText(question);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Worded here too: Qt's catalogue may be missing.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return showCentred(box) == QMessageBox::Yes;
}

} // namespace ui
