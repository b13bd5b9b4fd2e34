#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace ui {

// Qt aborts the program when the platform it picks needs a display that is not
// there. This tells beforehand, from the environment Qt reads, so that the
// user gets a sentence and an exit code instead. Empty when a display is there
// or the platform needs none (offscreen, a virtual frame buffer...).
QString missingDisplayMessage(const QProcessEnvironment& environment);

} // namespace ui
