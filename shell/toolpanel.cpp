/*
 * Builds the row of tool buttons and turns their clicks into the panel's own signals, so that
 * listeners need not know the buttons. State comes back the other way: SetExpansionShown,
 * SetTransparent and SetBusy adjust what the buttons show or allow, without carrying out a
 * command. ConnectToolButtonPresses stands apart from the panel and hooks one callback to the
 * press of many named buttons anywhere in a window.
 */
#include "shell/toolpanel.h"

#include "shell/shellicons.h"
#include "widgets/namedwidget.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Looked up by name in SetBusy, so an entry must match a name given in the constructor. The
// screenshot, transparency, magnifier, web and help buttons aren't listed and stay usable while
// busy.
const QStringList kBusyButtons = {u"bbtnAbout"_s, u"bbtnProxyConfigure"_s, u"bbtnPlayBF2"_s, u"bbtnPlayBF2SF"_s};

} // namespace

ToolPanel::ToolPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(u"pnlTools"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(2);
    // The buttons appear from left to right in the order of these calls.
    const auto add = [this, layout](const QString &name, ShellGlyph glyph, const QString &hint) {
        auto *button = NamedWidget<QToolButton>(this, name);
        button->setIcon(ShellIcon(glyph));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        // Reachable with Tab, but a mouse click doesn't take the focus away from the field being
        // edited.
        button->setFocusPolicy(Qt::TabFocus);
        layout->addWidget(button);
        return button;
    };
    QToolButton *play = add(u"bbtnPlayBF2"_s, ShellGlyph::Play, u"SHORTCUT_BATTLEFIELD2"_s);
    m_playExpansion = add(u"bbtnPlayBF2SF"_s, ShellGlyph::PlayExpansion, u"MODDESC_XP_TITLE"_s);
    QToolButton *screenShot = add(u"bbtnScreenShot"_s, ShellGlyph::ScreenShot, u"Screenshot / Capture d'écran"_s);
    m_transparency = add(u"bbtnTransparency"_s, ShellGlyph::TransparencyOff, u"Transparency / Transparence"_s);
    QToolButton *magnify = add(u"bbtnMaginfy"_s, ShellGlyph::Magnify, u"Magnify / Loupe"_s);
    layout->addSpacing(8);
    QToolButton *options = add(u"bbtnProxyConfigure"_s, ShellGlyph::Options, u"OPTIONS_3_videooptions"_s);
    QToolButton *web = add(u"bbtnWeb"_s, ShellGlyph::Web, u"CONFIRM_browsewebsite"_s);
    QToolButton *help = add(u"bbtnHelp"_s, ShellGlyph::Help, u"HUD_TEXT_COMMANDER_HELP"_s);
    QToolButton *about = add(u"bbtnAbout"_s, ShellGlyph::About, u"BFHQ_1"_s);
    // A checkable button flips its mark by itself before clicked is emitted. SetTransparent then
    // sets mark and icon together from the actual state.
    m_transparency->setCheckable(true);

    connect(play, &QToolButton::clicked, this, &ToolPanel::PlayClicked);
    connect(m_playExpansion, &QToolButton::clicked, this, &ToolPanel::PlayExpansionClicked);
    connect(screenShot, &QToolButton::clicked, this, &ToolPanel::ScreenShotClicked);
    connect(m_transparency, &QToolButton::clicked, this, &ToolPanel::TransparencyClicked);
    connect(magnify, &QToolButton::clicked, this, &ToolPanel::MagnifyClicked);
    connect(options, &QToolButton::clicked, this, &ToolPanel::OptionsClicked);
    connect(web, &QToolButton::clicked, this, &ToolPanel::WebClicked);
    // The clicked signal doesn't carry the modifier keys, so they are read here, while the click
    // is being handled.
    connect(help, &QToolButton::clicked, this, [this] { emit HelpClicked(QGuiApplication::keyboardModifiers()); });
    connect(about, &QToolButton::clicked, this, &ToolPanel::AboutClicked);
}

// Null when no tool button of that name lies under the panel.
QToolButton *ToolPanel::Button(const QString &name) const {
    return findChild<QToolButton *>(name);
}

void ToolPanel::SetExpansionShown(bool shown) {
    // The layout closes the gap of a hidden button, so the others move up.
    m_playExpansion->setVisible(shown);
}

void ToolPanel::SetTransparent(bool transparent) {
    // setChecked() doesn't emit clicked, so updating the button can't set off the transparency
    // command again.
    m_transparency->setChecked(transparent);
    m_transparency->setIcon(ShellIcon(transparent ? ShellGlyph::TransparencyOn : ShellGlyph::TransparencyOff));
}

// Calls aren't counted: a single SetBusy(false) enables the buttons, however many SetBusy(true)
// came before.
void ToolPanel::SetBusy(bool busy) {
    for (const QString &name : kBusyButtons) {
        if (QToolButton *button = Button(name))
            button->setEnabled(!busy);
    }
}

// Call it once, after the pages and the panel are built: buttons created later aren't connected,
// and a second call would run `pressed` twice per press. The signal comes when the button goes
// down, before clicked, and also when the pointer leaves before release.
void ConnectToolButtonPresses(QWidget &window, const std::function<void()> &pressed) {
    // Those of the pages and of the status bar; the game's menus click as soon as a mouse button goes down.
    static const QStringList kToolButtonNames = {
        u"bbtnCopyXML"_s,
        u"bbtnXMLSave"_s,
        u"bbtnXMLLoad"_s,
        u"bbtnChartSave"_s,
        u"bbtnExportExcel"_s,
        u"bbtnChartAddDir"_s,
        u"bbtnChartAddFiles"_s,
        u"bbtnChartRemoveAllFiles"_s,
        u"bbtnChartFileMoveUp"_s,
        u"bbtnChartFileMoveDown"_s,
        u"bbtnChartValueMoveUp"_s,
        u"bbtnChartValueMoveDown"_s,
        u"bbtnChartRemoveSelectedValues"_s,
        u"bbtnChartAddValues"_s,
        u"bbtnChartQueryLoad"_s,
        u"bbtnChartQuerySave"_s,
        u"bbtnAbout"_s,
        u"bbtnProxyConfigure"_s,
        u"bbtnPlayBF2"_s,
        u"bbtnScreenShot"_s,
        u"bbtnTransparency"_s,
        u"bbtnWeb"_s,
        u"bbtnHelp"_s,
        u"bbtnPlayBF2SF"_s,
        u"bbtnMaginfy"_s,
    };
    for (const QString &name : kToolButtonNames) {
        // Searched by the common base class, so any kind of button matches. With the window as
        // context, the connections end when it is destroyed.
        if (auto *button = window.findChild<QAbstractButton *>(name))
            QObject::connect(button, &QAbstractButton::pressed, &window, pressed);
    }
}
