#include "window/tab_order.h"

#include <algorithm>
#include <vector>

#include <QRadioButton>

void chain_tab_order(std::initializer_list<std::pair<int, QWidget*>> indexed) {
    std::vector<std::pair<int, QWidget*>> order(indexed);
    std::ranges::sort(order, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    }
}

void stop_only_when_selected(QRadioButton* radio) {
    const auto follow = [radio](bool selected) {
        radio->setFocusPolicy(selected ? Qt::StrongFocus : Qt::ClickFocus);
    };
    follow(radio->isChecked());
    QObject::connect(radio, &QRadioButton::toggled, radio, follow);
}
