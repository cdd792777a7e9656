#pragma once

#include "stats/statsservices.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class TBF2;

/// A player the search dialog found: the parts of a "PID=nickname" entry.
struct PlayerSearchChoice {
    QString pid;
    QString nick;
};

/// Splits a search entry at its first "=": the PID before, the nickname after (which may hold more "=").
PlayerSearchChoice SplitSearchEntry(const QString &entry);

/// The player search dialog frmSearchNicknames: finds players by part of their nickname through a stats client of
/// its own (no proxy) and hands the chosen one back on OK. Nothing is fetched. Its captions are catalogue keys;
/// the caller translates it before showing it.
class TfrmSearchNicknames final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmSearchNicknames)

public:
    explicit TfrmSearchNicknames(const StatsServiceConfig &service, QWidget *parent = nullptr);
    ~TfrmSearchNicknames() override;

    /// The current entry of the results, once the dialog closed with OK.
    std::optional<PlayerSearchChoice> ChosenPlayer() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void bbtnSearchClick();
    void UpdateOkButton();

    StatsServiceConfig m_service;
    TBF2 *m_client = nullptr;
    bool m_searching = false;
    QLineEdit *m_search = nullptr;
    QPushButton *m_searchButton = nullptr;
    QListWidget *m_results = nullptr;
    QPushButton *m_ok = nullptr;
};
