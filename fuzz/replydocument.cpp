/*
 * Turns the raw reply bodies of one fetch into a stats document, together with a record of the
 * names and texts that were put into it. SplitFetchReplies cuts the input bytes into a PID and
 * bodies, and BuildDocument runs a Builder over them. The Builder decodes each body, hands it to
 * its protocol reader and adds the results section by section. An error from the service clears
 * m_found, which keeps the later sections from being created. ChildTexts lists a section in the
 * same form as the record, so the two can be compared.
 */
#include "fuzz/replydocument.h"

#include "stats/statsprotocol.h"

using namespace Qt::StringLiterals;

namespace {

// The values index FetchReplies::bodies, so their order must stay that of the requests.
enum Reply { kPlayer, kMaps, kAwards, kUnlocks, kLeaderBoard, kRank };

const QString kErrorName = u"error"_s;

class Builder {
public:
    explicit Builder(const FetchReplies &replies)
        : m_replies(replies) {}

    BuiltDocument Build() {
        m_built.document.Start();
        {
            QDomElement section = m_built.document.AddSection(piInfos);
            Columns(section, piInfos, ReadPlayerInfo(Text(kPlayer), m_replies.pid));
            // Map columns join the player's section. m_found is first tested after both, so this
            // reply is read even when the one before it failed.
            Columns(section, piInfos, ReadMapInfo(Text(kMaps), m_replies.pid));
        }
        if (m_found)
            Awards();
        if (m_found)
            Unlocks();
        if (m_found) {
            QDomElement section = m_built.document.AddSection(piLeaderBoard);
            Columns(section, piLeaderBoard, ReadLeaderBoard(Text(kLeaderBoard), m_replies.pid));
        }
        if (m_found) {
            QDomElement section = m_built.document.AddSection(piRank);
            Columns(section, piRank, ReadRank(Text(kRank)));
        }
        // Moves the result out, so Build can run only once per Builder.
        return std::move(m_built);
    }

private:
    QString Text(Reply reply) const { return DecodeReplyBody(m_replies.bodies[reply]); }

    void Error(QDomElement &section, TPlayersInfosKind kind, SectionError error) {
        m_built.document.AddError(section, error, m_replies.pid);
        // The error text is taken back from the element just added, which has to be the section's
        // last child at this point.
        if (kind != piAwards)
            m_built.added[kind].append({kErrorName, section.lastChildElement().text()});
    }

    void Columns(QDomElement &section, TPlayersInfosKind kind, const ColumnsReading &reading) {
        if (reading.error == StatsError::Service) {
            m_found = false;
            Error(section, kind, SectionError::BadPid);
            return;
        }
        // Other errors mark this section alone; m_found stays set and the next sections are still
        // built.
        if (reading.error != StatsError::None) {
            Error(section, kind, SectionError::CantGetDatas);
            return;
        }
        // A column the document cannot hold is skipped, the others kept.
        for (const StatColumn &column : reading.columns) {
            if (m_built.document.AddValue(section, column.name, column.value))
                m_built.added[kind].append({column.name, StoredValueText(column.value)});
        }
    }

    void Awards() {
        QDomElement section = m_built.document.AddSection(piAwards);
        const AwardsReading reading = ReadAwards(Text(kAwards));
        if (reading.error == StatsError::Service) {
            m_found = false;
            Error(section, piAwards, SectionError::BadPid);
            return;
        }
        for (const AwardLine &award : reading.awards)
            m_built.document.AddAward(section, award.id, award.level, award.when, award.first);
    }

    void Unlocks() {
        QDomElement section = m_built.document.AddSection(piUnlocks);
        const UnlocksReading reading = ReadUnlocks(Text(kUnlocks));
        if (reading.error == StatsError::Service) {
            m_found = false;
            Error(section, piUnlocks, SectionError::BadPid);
            return;
        }
        for (const UnlockLine &unlock : reading.unlocks) {
            if (m_built.document.AddUnlock(section, unlock.id, unlock.state))
                m_built.added[piUnlocks].append(
                    {EncodeElementName(unlock.id), unlock.state == u"n" ? u"off"_s : u"on"_s});
        }
    }

    const FetchReplies &m_replies;
    BuiltDocument m_built;
    bool m_found = true;
};

} // namespace

FetchReplies SplitFetchReplies(QByteArrayView input) {
    FetchReplies replies;
    qsizetype start = 0;
    // Part -1 is the PID. For "12", NUL, "ab" the PID ends at 2, the first body runs from 3 to 5,
    // and start becomes 6, past the size of 5, which ends the loop and leaves the other bodies
    // empty.
    for (int part = -1; part < kFetchReplyCount && start <= input.size(); ++part) {
        qsizetype end = input.indexOf('\0', start);
        if (end < 0)
            end = input.size();
        const QByteArrayView bytes = input.sliced(start, end - start);
        if (part < 0)
            replies.pid = DecodeReplyBody(bytes);
        else
            replies.bodies[std::size_t(part)] = bytes.toByteArray();
        start = end + 1;
    }
    return replies;
}

QByteArray JoinFetchReplies(const FetchReplies &replies) {
    QByteArray bytes = replies.pid.toUtf8();
    // NUL stands between parts, so a body that holds one would be split differently when read
    // back.
    for (const QByteArray &body : replies.bodies) {
        bytes += '\0';
        bytes += body;
    }
    return bytes;
}

BuiltDocument BuildDocument(const FetchReplies &replies) {
    return Builder(replies).Build();
}

ElementTexts ChildTexts(const QDomElement &section) {
    ElementTexts texts;
    for (QDomElement child = section.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        texts.append({child.tagName(), child.text()});
    return texts;
}
