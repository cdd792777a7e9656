#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// The main window's header pnlHeader: the product's name, then the logos and the profile box at the right. In a
// window too narrow for all of them at their least the name gives way, rather than the profile box squeezing its
// fields below what a long nickname needs.
class HeaderPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeaderPanel)

public:
    explicit HeaderPanel(QWidget *parent = nullptr);

    /// Lays out the logos and the profile box (children of this panel) after the name.
    void Arrange(QWidget *logos, QWidget *profileBox);

protected:
    bool event(QEvent *event) override;

private:
    void FitName();

    QLabel *m_name = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
