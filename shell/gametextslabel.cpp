/*
 * Tells which texts the window uses: the label shows the lasting state of the last load, while the
 * free function decides, from one remembered value in the store, whether a message is due as well.
 */
#include "shell/gametextslabel.h"

#include "gamedata/gameinstall.h"
#include "gamedata/gamesettingskeys.h"
#include "gamedata/localizationcatalogue.h"

#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

GameTextsLabel::GameTextsLabel(QWidget *parent)
    : QLabel(parent) {
    setObjectName(u"lblTexts"_s);
}

void GameTextsLabel::Show(const LocalizationLoadResult &loaded, const GameInstall &game) {
    QString text = loaded.builtIn ? u"Built-in English texts"_s : u"Game texts: %1"_s.arg(game.language);
    // Built-in texts get no "(incomplete)", as the label already says the game's are not in use;
    // the tool tip carries the warning either way.
    if (loaded.warning && !loaded.builtIn)
        text += u" (incomplete)"_s;
    QString tip = loaded.warning ? loaded.warning->text : QString();
    if (game.IsFound())
        tip += (tip.isEmpty() ? QString() : u"\n"_s) +
               QDir::toNativeSeparators(LocalizationFolder(game.installDir, game.language));
    setText(text);
    setToolTip(tip);
}

bool GameTextsWarningDue(QSettings &store, const GameInstall &game, bool warning) {
    const QString key = kGameTextsWarnedKey.toString();
    // A complete load forgets the remembered place, so texts that go missing there later are
    // reported again.
    if (!warning) {
        if (store.contains(key))
            store.remove(key);
        return false;
    }
    // Only the last place is kept: going from one incomplete language to another and back is due
    // each time.
    const QString place = game.installDir + u'\n' + game.language;
    if (store.value(key).toString() == place)
        return false;
    store.setValue(key, place);
    return true;
}
