#pragma once

#include "stats/statsdocument.h"
#include "tools/sampleservice/sampleplayer.h"

#include <QMetaType>
#include <QString>

// Stats documents for the award tests, built value by value as the stats client builds them from the service's
// replies.
class AwardsDocument {
public:
    AwardsDocument() {
        m_document.Start();
        m_infos = m_document.AddSection(piInfos);
        m_awards = m_document.AddSection(piAwards);
        m_unlocks = m_document.AddSection(piUnlocks);
    }

    AwardsDocument &Stat(const QString &key, const QString &value) {
        m_document.AddValue(m_infos, key, value);
        return *this;
    }

    /// One line of the awards reply: a badge's level, a medal's count, a ribbon's 1; "0" as first means none.
    AwardsDocument &Award(const QString &id, const QString &level, const QString &when,
                          const QString &first = QStringLiteral("0")) {
        m_document.AddAward(m_awards, id, level, when, first);
        return *this;
    }

    /// A badge reported at every level up to `level`, a day apart from `firstWhen` on.
    AwardsDocument &BadgeUpTo(const QString &id, int level, qint64 firstWhen = 1120000000) {
        for (int l = 1; l <= level; ++l)
            Award(id, QString::number(l), QString::number(firstWhen + (l - 1) * 86400));
        return *this;
    }

    AwardsDocument &Unlock(const QString &id, const QString &state) {
        m_document.AddUnlock(m_unlocks, id, state);
        return *this;
    }

    const StatsDocument &Document() const { return m_document; }
    operator const StatsDocument &() const { return m_document; }

private:
    StatsDocument m_document;
    QDomElement m_infos;
    QDomElement m_awards;
    QDomElement m_unlocks;
};

Q_DECLARE_METATYPE(StatsDocument)

/// A document holding exactly this XML.
inline StatsDocument DocumentFromXml(const QString &xml) {
    StatsDocument document;
    document.Load(xml);
    return document;
}

/// The document a fetch of a sample player gives.
inline StatsDocument SamplePlayerDocument(const SamplePlayer &player) {
    AwardsDocument document;
    for (const auto &[key, value] : player.stats)
        document.Stat(key, value);
    for (const SampleAward &award : player.awards)
        document.Award(award.id, award.level, award.when, award.first);
    for (const auto &[id, state] : player.unlocks)
        document.Unlock(id, state);
    return document.Document();
}

/// The sample service's full profile.
inline const SamplePlayer &FullSamplePlayer() {
    static const SamplePlayer player = [] {
        for (const SamplePlayer &candidate : BuiltInSamplePlayers()) {
            if (candidate.pid == QStringLiteral("45183207"))
                return candidate;
        }
        return SamplePlayer{};
    }();
    return player;
}
