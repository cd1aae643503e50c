// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Tells when a window may be shown at another pixel density: it moved to
// another screen, its screen's resolution changed, or it first opened on a
// screen other than the one it was built for. What to redraw is the window's.
#pragma once

#include <QObject>
#include <QPointer>

class QScreen;
class QWidget;
class QWindow;

class screen_density final : public QObject {
    Q_OBJECT

  public:
    explicit screen_density(QWidget* window);

  signals:
    void changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow(QScreen* screen);
    void announce();

    QWidget* window_;
    // The native window exists only once the window is shown, and anew after
    // it was destroyed.
    QPointer<QWindow> handle_;
    QPointer<QScreen> screen_;
    qreal ratio_;
};
