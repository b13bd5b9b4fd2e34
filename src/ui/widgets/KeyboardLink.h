#pragma once

class QLabel;

// A label holding a link becomes a stop of the keyboard's round: Tab reaches
// it, and Enter or Space activate its link as a click does.
namespace ui {

void reachLinkByKeyboard(QLabel* label);

} // namespace ui
