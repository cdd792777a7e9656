/*
 * Builds, loads, reads and writes the XML tree that holds one player's statistics. A document is
 * inactive until Start, AddSection or a successful Load gives it a <stats> root; the Add methods
 * then fill the section element that AddSection returned, refusing names and texts XML cannot
 * carry, so that Text gives something Load accepts again. Load runs its cheap text checks before
 * it builds a tree and leaves the document inactive on failure. Readers go through Section,
 * GetStatValue or FlattenStats, which answer with nulls or empty strings where something is
 * missing. Award and unlock ids start with a digit, so they are stored under encoded element
 * names. A small index of badge level elements belongs to the current tree and is dropped whenever
 * that tree is replaced.
 */
#include "stats/statsdocument.h"

#include "stats/awardids.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

constexpr int kIndent = 2;

const QString kTypeAttribute = u"type"_s;
const QString kCurrentLevel = u"Current level"_s;
const QString kWhen = u"when"_s;

// Indexed by the values of TPlayersInfosKind, so the order must follow that enumeration. It is
// also the order in which FlattenStats lists the sections.
constexpr std::array<QStringView, kPlayersInfosKindCount> kSectionNames{u"infos", u"awards", u"unlocks", u"leaderboard",
                                                                        u"rank"};

// Plain ASCII only, narrower than XML itself. The backquote is left out on purpose of the callers'
// checks: EncodeElementName produces it for an id that does not start with 1 to 9, and such a name
// is then refused.
bool IsNameStart(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool IsNameChar(QChar c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// An empty text node would be written <name></name> and read back as <name/>: without it the text is stable.
void AppendText(QDomDocument &dom, QDomElement &element, const QString &text) {
    const QString stored = StoredValueText(text);
    if (!stored.isEmpty())
        element.appendChild(dom.createTextNode(stored));
}

// A processing instruction's target is written back as "<?target data?>": one that the parser let through but does
// not read back in that form (a name XML does not allow) would make a file that does not load again.
bool ReadsBackAsInstruction(const QString &target) {
    // Tries the target out in the smallest well-formed document, an instruction without data
    // before an empty root; an error from the reader means the name would not load again.
    QXmlStreamReader reader(u"<?"_s + target + u" ?><x/>"_s);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// Surrounding blanks are allowed; an empty text, other characters or a number too large for int
// return false and leave 0 in `value`.
bool ReadInt(const QString &text, int &value) {
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

QString ErrorText(SectionError error) {
    switch (error) {
    case SectionError::BadPid:
        return u"Bad PID"_s;
    case SectionError::CantGetDatas:
        return u"Can't get datas"_s;
    case SectionError::ConnectionFailed:
        break;
    }
    return u"Connection failed"_s;
}

// Characters XML cannot carry are dropped from texts that only inform, such as the PID the user typed.
QString XmlSafe(const QString &text) {
    QString safe;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is copied as a whole, since IsXmlText would refuse each half on its
        // own. A lone half falls through to that test and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
        } else if (IsXmlText(QStringView(&c, 1))) {
            safe += c;
        }
    }
    return safe;
}

// One counter for all documents of the process, atomic because these may live on different
// threads. BadgeLevel adds one for each element it indexes and one for each lookup: the first
// lookup in a section of 10 elements costs 11, the next one 1.
std::atomic<qint64> g_lookupSteps{0};

QString AtLine(const QString &message, qint64 line, qint64 column) {
    return u"%1 (line %2, column %3)"_s.arg(message).arg(line).arg(column);
}

// The first character XML 1.0 does not allow, with its place; empty when there is none. Such a character could
// otherwise reach the document through a name the parser lets by (a processing instruction's), and the document
// could then not be written and read again.
QString ForbiddenCharacter(const QString &text) {
    const char16_t *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = begin + text.size();
    const char16_t *bad = nullptr;
    for (const char16_t *p = begin; p != end && !bad; ++p) {
        const char16_t c = *p;
        if (c >= 0x20 && c < 0xD800)
            continue; // nearly every character: one comparison pair
        if (c < 0x20) {
            if (c != 0x9 && c != 0xA && c != 0xD)
                bad = p;
        } else if (QChar::isHighSurrogate(c)) {
            // The end is tested before the next unit is read. Stepping over the low half keeps the
            // loop from taking it for a lone one.
            if (p + 1 == end || !QChar::isLowSurrogate(p[1]))
                bad = p;
            else
                ++p;
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            bad = p;
        }
    }
    if (!bad)
        return {};
    const QStringView before(begin, bad - begin);
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    const QString code = u"%1"_s.arg(int(*bad), 4, 16, QChar(u'0')).toUpper();
    return AtLine(u"character U+%1 is not allowed in XML"_s.arg(code), before.count(u'\n') + 1,
                  before.size() - lineStart + 1);
}

// Processing instructions mean nothing to a stats document, and one inside an element is written with a line end
// after it that a reload adds to the text that follows: the text would grow with every save.
void RemoveProcessingInstructions(const QDomNode &root) {
    // A list of nodes still to visit replaces recursion, so the nesting depth costs no call stack.
    // Nodes are handles, so removing children here changes the caller's tree.
    QList<QDomNode> pending{root};
    while (!pending.isEmpty()) {
        const QDomNode parent = pending.takeLast();
        for (QDomNode node = parent.firstChild(); !node.isNull();) {
            // Fetched before the removal, because a removed node no longer leads to its siblings.
            const QDomNode next = node.nextSibling();
            if (node.isProcessingInstruction())
                node.parentNode().removeChild(node);
            else if (node.hasChildNodes())
                pending.append(node);
            node = next;
        }
    }
}

// What makes the text no stats document, found by one streaming pass before the tree is built: building the tree
// of a deeply nested text takes far longer than reading it (100,000 levels, tens of seconds). `nestedInstructions`
// tells whether a processing instruction stands inside the root element.
QString StructureProblem(const QString &text, bool &nestedInstructions) {
    QXmlStreamReader reader(text);
    int depth = 0;
    bool rootSeen = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return AtLine(u"a document type declaration is not allowed in a stats document"_s, reader.lineNumber(),
                          reader.columnNumber());
        case QXmlStreamReader::StartElement:
            if (!rootSeen && reader.qualifiedName() != u"stats")
                return AtLine(u"the root element is <%1>, not <stats>"_s.arg(reader.qualifiedName()),
                              reader.lineNumber(), reader.columnNumber());
            rootSeen = true;
            // The root counts as level 1, so a text of exactly kMaxLoadDepth levels still passes.
            if (++depth > StatsDocument::kMaxLoadDepth)
                return AtLine(u"elements are nested deeper than %1 levels"_s.arg(StatsDocument::kMaxLoadDepth),
                              reader.lineNumber(), reader.columnNumber());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!ReadsBackAsInstruction(reader.processingInstructionTarget().toString()))
                return AtLine(u"a processing instruction without a proper name"_s, reader.lineNumber(),
                              reader.columnNumber());
            // Instructions before or after the root have depth 0 and do not set the flag; they
            // stay in the loaded document.
            nestedInstructions = nestedInstructions || depth > 0;
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return AtLine(reader.errorString(), reader.lineNumber(), reader.columnNumber());
    return {};
}

} // namespace

// Copying a QDomDocument only shares its tree, so the nodes are cloned to keep later changes in
// one document out of the other. The badge index is not copied: its elements belong to the other
// tree.
StatsDocument::StatsDocument(const StatsDocument &other)
    : m_dom(other.m_dom.cloneNode(true).toDocument())
    , m_active(other.m_active) {}

StatsDocument &StatsDocument::operator=(const StatsDocument &other) {
    if (this != &other) {
        m_dom = other.m_dom.cloneNode(true).toDocument();
        m_active = other.m_active;
        ForgetIndex();
    }
    return *this;
}

void StatsDocument::Clear() {
    m_dom = QDomDocument();
    m_active = false;
    ForgetIndex();
}

void StatsDocument::Start() {
    m_dom = QDomDocument();
    m_dom.appendChild(m_dom.createElement(u"stats"_s));
    m_active = true;
    ForgetIndex();
}

// Each check runs only if the one before found nothing, so setContent never sees a text that is
// too deep or has a document type. On failure the former content is gone too, and `errorMessage`,
// which may be null, is written only then.
bool StatsDocument::Load(const QString &text, QString *errorMessage) {
    bool nestedInstructions = false;
    QString problem = ForbiddenCharacter(text);
    if (problem.isEmpty())
        problem = StructureProblem(text, nestedInstructions);
    QDomDocument dom;
    if (problem.isEmpty()) {
        QString message;
        int line = 0;
        int column = 0;
        if (!dom.setContent(text, &message, &line, &column))
            problem = AtLine(message, line, column);
    }
    if (!problem.isEmpty()) {
        Clear();
        if (errorMessage)
            *errorMessage = problem;
        return false;
    }
    // Text() writes the one declaration; a loaded file's own declaration would double it.
    for (QDomNode node = dom.firstChild(); !node.isNull();) {
        const QDomNode next = node.nextSibling();
        if (node.isProcessingInstruction() && node.nodeName() == u"xml")
            dom.removeChild(node);
        node = next;
    }
    if (nestedInstructions)
        RemoveProcessingInstructions(dom.documentElement());
    m_dom = dom;
    m_active = true;
    ForgetIndex();
    return true;
}

QString StatsDocument::Text() const {
    if (!m_active)
        return {};
    // Written by hand so that every document, loaded ones included, gets the same declaration: the text is
    // UTF-8, whatever encoding a loaded file declared.
    return u"<?xml version=\"1.0\"?>\n"_s + m_dom.toString(kIndent);
}

QStringList StatsDocument::Lines() const {
    // Splitting an empty text gives one empty entry, as does the line end that closes a written
    // document. Removing it makes an inactive document return an empty list.
    QStringList lines = Text().split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QDomElement StatsDocument::Root() const {
    return m_active ? m_dom.documentElement() : QDomElement();
}

QDomElement StatsDocument::Section(TPlayersInfosKind kind) const {
    // The name must be tested: firstChildElement takes an empty name to mean the first element of
    // whatever name.
    const QString name = SectionElementName(kind);
    return name.isEmpty() ? QDomElement() : Root().firstChildElement(name);
}

// Starts the document if needed, but does not look for a section of the same kind: a second call
// appends another, while Section keeps finding the first. The returned element is a handle into
// the tree, so what is added to it lands in the document.
QDomElement StatsDocument::AddSection(TPlayersInfosKind kind) {
    if (!m_active)
        Start();
    return m_dom.documentElement().appendChild(m_dom.createElement(SectionElementName(kind))).toElement();
}

void StatsDocument::AddError(QDomElement &section, SectionError error, const QString &pid) {
    QDomElement element = m_dom.createElement(u"error"_s);
    if (error == SectionError::BadPid)
        element.setAttribute(u"pid"_s, XmlSafe(pid));
    element.appendChild(m_dom.createTextNode(ErrorText(error)));
    section.appendChild(element);
}

// Both checks come before the element is made, so a refused value leaves the section as it was. A
// blank value is accepted and gives an element without text.
bool StatsDocument::AddValue(QDomElement &section, const QString &name, const QString &value) {
    if (!IsPlainXmlName(name) || !IsXmlText(value))
        return false;
    QDomElement element = m_dom.createElement(name);
    AppendText(m_dom, element, value);
    section.appendChild(element);
    return true;
}

// The first digit of the id picks the form. Ids in 1 get one element with the highest level seen
// plus a dated element per level: id "1012" at level "2" gives a012 with text 2 and a012_2 with
// the date. Ids in 2 get one dated element with a number and perhaps a first date; the others get
// the date alone.
bool StatsDocument::AddAward(QDomElement &section, const QString &id, const QString &level, const QString &when,
                             const QString &first) {
    const QString name = EncodeElementName(id);
    // An empty id passes the digit test, but its encoded name is empty and fails the next one; an
    // id starting with 0 is stopped there as well.
    const bool digits = std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits || !IsPlainXmlName(name) || !IsXmlText(level) || !IsXmlText(when) || !IsXmlText(first))
        return false;

    if (id.startsWith(u'1')) {
        // The level becomes part of an element name here, so it must pass the stricter name check
        // and not just the text check.
        const QString dateName = name + u'_' + level;
        if (!IsPlainXmlName(dateName))
            return false;
        QDomElement levelElement = BadgeLevel(section, name);
        if (levelElement.isNull()) {
            levelElement = m_dom.createElement(name);
            levelElement.setAttribute(kTypeAttribute, kCurrentLevel);
            AppendText(m_dom, levelElement, level);
            section.appendChild(levelElement);
            // BadgeLevel has just made `section` the indexed one, so the new element can be
            // entered without another pass.
            m_badgeLevels.insert(name, levelElement);
        } else {
            int current = 0;
            int seen = 0;
            // Levels that cannot be compared as numbers refuse the award before the date element
            // is added, leaving the section unchanged.
            if (!ReadInt(levelElement.text(), current) || !ReadInt(level, seen))
                return false;
            // Replies need not come in level order: after 1 and 3, a later 2 leaves the text at 3
            // but still gets its own date element.
            if (seen > current) {
                // The text is replaced inside the same element, so the handle in the index stays
                // valid and the element keeps its place.
                while (levelElement.hasChildNodes())
                    levelElement.removeChild(levelElement.firstChild());
                AppendText(m_dom, levelElement, level);
            }
        }
        QDomElement dateElement = m_dom.createElement(dateName);
        dateElement.setAttribute(kTypeAttribute, kWhen);
        AppendText(m_dom, dateElement, when);
        section.appendChild(dateElement);
        return true;
    }

    QDomElement element = m_dom.createElement(name);
    element.setAttribute(kTypeAttribute, kWhen);
    if (id.startsWith(u'2')) {
        element.setAttribute(u"number"_s, level);
        // A first date of "0" is left out, so readers of the attribute get an empty string
        // instead.
        if (first != u"0")
            element.setAttribute(u"first"_s, first);
    }
    AppendText(m_dom, element, when);
    section.appendChild(element);
    return true;
}

qint64 StatsDocument::LookupSteps() {
    return g_lookupSteps.load(std::memory_order_relaxed);
}

// The first level element named `name` in `section`. The index is built by one pass over the section the first
// time it is asked about, then kept up as levels are added.
QDomElement StatsDocument::BadgeLevel(const QDomElement &section, const QString &name) {
    // Elements compare by node, not by content. One section is indexed at a time, so switching
    // between two sections rebuilds the index at each switch.
    if (section != m_indexedSection) {
        m_badgeLevels.clear();
        m_indexedSection = section;
        for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            g_lookupSteps.fetch_add(1, std::memory_order_relaxed);
            // Keeps the first of several level elements with the same name, as a search in
            // document order would.
            if (e.attribute(kTypeAttribute) == kCurrentLevel && !m_badgeLevels.contains(e.tagName()))
                m_badgeLevels.insert(e.tagName(), e);
        }
    }
    g_lookupSteps.fetch_add(1, std::memory_order_relaxed);
    // Gives a null element when the badge has no level yet, which AddAward takes as the sign to
    // create one.
    return m_badgeLevels.value(name);
}

// Must follow each replacement of m_dom: it lets go of the elements of the old tree, and the null
// section makes the next lookup in a real section build the index afresh.
void StatsDocument::ForgetIndex() {
    m_indexedSection = QDomElement();
    m_badgeLevels.clear();
}

bool StatsDocument::AddUnlock(QDomElement &section, const QString &id, const QString &state) {
    // Only exactly "n" is stored as off; another state, an empty one included, counts as on.
    return AddValue(section, EncodeElementName(id), state == u"n" ? u"off"_s : u"on"_s);
}

QString SectionElementName(int section) {
    return section >= 0 && section < kPlayersInfosKindCount ? kSectionNames[std::size_t(section)].toString()
                                                            : QString();
}

// A missing child, a missing attribute and an empty text all come back as an empty string, so
// callers cannot tell them apart.
QString GetChildValue(const QDomNode &node, const QString &name, const QString &attribute) {
    const QDomElement child = node.firstChildElement(name);
    if (child.isNull())
        return {};
    return attribute.isEmpty() ? child.text() : child.attribute(attribute);
}

QString GetStatValue(const StatsDocument &document, int section, const QString &key, const QString &attribute) {
    // The range is checked before the cast, so an arbitrary number from a caller never becomes a
    // kind.
    if (!document.IsActive() || section < 0 || section >= kPlayersInfosKindCount)
        return {};
    const auto kind = static_cast<TPlayersInfosKind>(section);
    // Awards and unlocks are asked for by id and stored under encoded names; keys of the other
    // sections are element names already.
    const bool encoded = kind == piAwards || kind == piUnlocks;
    QString value = GetChildValue(document.Section(kind), encoded ? EncodeElementName(key) : key, attribute);
    // An unlock without an entry reads as off, but only in an active document; an inactive one has
    // returned an empty string above.
    if (kind == piUnlocks && value.isEmpty())
        value = u"off"_s;
    return value;
}

// Appends without clearing, so the result counts entries that were in `list` before. Names stay as
// stored, encoded for awards and unlocks, and attributes are left out.
int FlattenStats(const StatsDocument &document, QStringList &list) {
    const QDomElement root = document.Root();
    for (const QStringView sectionName : kSectionNames) {
        const QDomElement section = root.firstChildElement(sectionName.toString());
        for (QDomElement child = section.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            const bool excluded =
                std::any_of(FlattenExcludedKeys.begin(), FlattenExcludedKeys.end(),
                            [&name](QStringView key) { return key.compare(name, Qt::CaseInsensitive) == 0; });
            if (!excluded)
                list.append(name + u'=' + child.text());
        }
    }
    return int(list.size());
}

QString StoredValueText(const QString &value) {
    // An empty value counts as blank too. Text made only of white space is dropped by setContent
    // as Load calls it, so storing it would not survive a reload; blanks around other text are
    // kept.
    const bool blank = std::all_of(value.begin(), value.end(),
                                   [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
    return blank ? QString() : value;
}

// An XML name cannot start with a digit, so the first one becomes a letter: 1 gives 97, "a", and 9
// gives 105, "i", making "1012" into "a012". A 0 or a character that is no digit gives 96, the
// backquote, which IsPlainXmlName refuses.
QString EncodeElementName(const QString &id) {
    if (id.isEmpty())
        return {};
    const QChar first = id.at(0);
    const int digit = first >= u'0' && first <= u'9' ? first.unicode() - u'0' : 0;
    return QChar(char16_t(96 + digit)) + id.mid(1);
}

// Undoes EncodeElementName for ids that start with a digit: "a012" gives 97 - 96 = 1, so "1012".
// Other names are not rejected: one starting with "z" begins with 26.
QString DecodeElementName(const QString &name) {
    if (name.isEmpty())
        return {};
    return QString::number(int(name.at(0).unicode()) - 96) + name.mid(1);
}

bool IsPlainXmlName(QStringView name) {
    return !name.isEmpty() && IsNameStart(name.front()) && std::all_of(name.begin(), name.end(), IsNameChar);
}

// Must allow the same characters as ForbiddenCharacter, or the Add methods could store a text that
// Load then rejects. An empty text passes.
bool IsXmlText(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}
