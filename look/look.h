// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// The program's look: the classic Windows style, whose group frames carry
// their caption on the frame's top line as the fixed control positions
// expect, fonts that cover Simplified Chinese, and the desktop colours the
// layout names after Windows system colours, taken from the Qt palette.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QApplication;
class QWidget;

// Style and default font for every window of the program.
void apply_look(QApplication& app);

// "宋体" at 10.5 points, or the nearest installed font covering Chinese.
QFont song_font();

// Text as classic Windows draws "宋体" on a screen of one device pixel per
// pixel: without anti-aliasing and fully hinted, so thin strokes stay sharp
// and dark. Denser screens, and screens of 16 bits a pixel, keep smooth
// text. Follows the window's screen when called again.
void match_text_to_screen(QWidget* window);

// COLOR_INACTIVEBORDER: the inactive Base colour, light on light desktops and
// well apart from the grey of the result cells.
QColor inactive_border(const QPalette& palette);

// Fills the widget's background with colour from now on.
void set_background(QWidget* widget, const QColor& colour);
