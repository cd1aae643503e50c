// Keyboard focus order: one Tab chain through the window, and radio groups
// that are a single stop at their selected radio. Which controls and in which
// order is the window's part.
#pragma once

#include <initializer_list>
#include <utility>

class QRadioButton;
class QWidget;

// Chains the widgets in ascending tab index; the indexes need not be dense.
void chain_tab_order(std::initializer_list<std::pair<int, QWidget*>> indexed);

// Makes the radio a Tab stop exactly while it is selected. Qt alone would keep
// the stop at the radio that last had the focus, not at the selected one.
void stop_only_when_selected(QRadioButton* radio);
