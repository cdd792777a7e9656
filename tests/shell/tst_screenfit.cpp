#include "base/services.h"
#include "gamedata/builtincatalogue.h"
#include "presentation/overviewtab.h"
#include "shell/mainwindow.h"
#include "shell/optionsdialog.h"
#include "squad/squadtab.h"
#include "stats/statsdocument.h"
#include "tests/support/modalanswer.h"
#include "tests/support/windowfixture.h"
#include "widgets/picturewidget.h"
#include "widgets/screenfit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

// The window on the screen the test runs on (the offscreen platform's, sized by the test's registration), in the
// program's style: it fits the screen, and on every page no control lies outside the window, is cut by what holds
// it, or overlaps another.

namespace {

// Scroll areas are held to this fixed size in LayoutProblems instead of to a share of their own
// size hint.
constexpr int kLeastListWidth = 60;
constexpr int kLeastListHeight = 20;

// Decides where CollectControls stops. A type listed here is measured as one piece and its inside
// is ignored; any other type counts as a mere holder and is searched. A QTabWidget is deliberately
// not matched, so both its tab bar and its current page are reached, while a QGraphicsView is
// matched through QAbstractScrollArea.
bool IsControl(const QWidget *widget) {
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLabel *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractScrollArea *>(widget) ||
           qobject_cast<const QProgressBar *>(widget) || qobject_cast<const PictureWidget *>(widget) ||
           qobject_cast<const QTabBar *>(widget);
}

// Builds the label for a problem line. An unnamed widget goes by its class name, and the nearest
// named ancestor below the window is added: an unnamed label in a holder called "box" gives
// "QLabel in box".
QString Name(const QWidget *widget) {
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget *parent = widget->parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty())
            return name + u" in "_s + parent->objectName();
    }
    return name;
}

// A page that scrolls: its content is laid out whole and looked into, not taken for one control.
QWidget *ScrolledPage(QWidget *widget) {
    const auto *scroll = qobject_cast<const QScrollArea *>(widget);
    return scroll && scroll->widgetResizable() ? scroll->widget() : nullptr;
}

// The visible controls under `root`, not looking into a control (a list's header, a combo box's field).
void CollectControls(QWidget *root, QList<QWidget *> &controls) {
    const QList<QWidget *> children = root->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->isWindow() || !child->isVisible())
            continue;
        if (QWidget *content = ScrolledPage(child)) {
            controls << child;
            CollectControls(content, controls);
        } else if (IsControl(child)) {
            controls << child;
        } else {
            CollectControls(child, controls);
        }
    }
}

// Controls have different parents, so their own geometry cannot be compared directly. Mapping to
// the window gives them one origin, the same as that of the window's rect().
QRect InWindow(const QWidget *widget) {
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The content of the page that scrolls the control into view; none for a control that does not scroll.
const QWidget *ScrolledContent(const QWidget *control) {
    for (QWidget *parent = control->parentWidget(); parent && !parent->isWindow(); parent = parent->parentWidget()) {
        if (const QWidget *content = ScrolledPage(parent))
            return content;
    }
    return nullptr;
}

// What a control must lie within: the window, or the whole content of the page that scrolls it into view.
QRect Room(const QWidget *control) {
    const QWidget *content = ScrolledContent(control);
    return content ? InWindow(content) : control->window()->rect();
}

// A control's text that must be read whole: a label's, a read-only field's.
bool TextCut(const QWidget *control) {
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->text().isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText)
            return false;
        if (label->wordWrap())
            return label->heightForWidth(label->width()) > label->height();
        return label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width();
    }
    if (const auto *field = qobject_cast<const QLineEdit *>(control)) {
        if (!field->isReadOnly() || field->text().isEmpty())
            return false;
        // The frame and the field's own text margins.
        return field->fontMetrics().horizontalAdvance(field->text()) > field->width() - 8;
    }
    return false;
}

QStringList LayoutProblems(QWidget *window) {
    QList<QWidget *> controls;
    CollectControls(window, controls);
    QStringList problems;
    for (QWidget *control : std::as_const(controls)) {
        const QRect rect = InWindow(control);
        if (!Room(control).contains(rect))
            problems << Name(control) + u" lies outside the window"_s;
        const QWidget *parent = control->parentWidget();
        if (parent && !parent->isWindow() && !QRect(QPoint(0, 0), parent->size()).contains(control->geometry()))
            problems << Name(control) + u" is cut by "_s + Name(parent);
        // A list shows at least a row; other controls at least half of what they ask for at the least.
        const QSize least = qobject_cast<QAbstractScrollArea *>(control) ? QSize(kLeastListWidth, kLeastListHeight)
                                                                         : control->minimumSizeHint() / 2;
        if (control->width() < least.width() || control->height() < least.height())
            problems << Name(control) + u" is squeezed to %1 x %2"_s.arg(control->width()).arg(control->height());
        if (TextCut(control))
            problems << Name(control) + u" cuts its text"_s;
        if (const auto *table = qobject_cast<const QTreeWidget *>(control); table && !table->isHeaderHidden()) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (table->headerItem()->text(column).contains(QChar(0x2026)))
                    problems << Name(control) + u" cuts the caption of column %1"_s.arg(column);
            }
        }
    }
    // A page scrolls in height only: what is wider than its view is cut at the right.
    for (QWidget *control : std::as_const(controls)) {
        const QWidget *content = ScrolledPage(control);
        const int view = content ? content->parentWidget()->width() : 0;
        if (content && content->width() > view)
            problems << Name(content) + u" is %1 px wider than its page"_s.arg(content->width() - view);
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget *a = controls.at(i);
            QWidget *b = controls.at(j);
            // What a page scrolls shows only inside its scroll area, which is checked against the rest.
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || ScrolledContent(a) != ScrolledContent(b))
                continue;
            if (InWindow(a).intersects(InWindow(b)))
                problems << Name(a) + u" overlaps "_s + Name(b);
        }
    }
    return problems;
}

// Every page of every page control, nested ones included, brought to the front in turn: the problems of each.
void CheckAllPages(QWidget *window, QTabWidget *pages, const QString &path, QStringList &problems) {
    // Remembered so that the page in front is the same after the walk as before it.
    const int current = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        // The new page gets its layout through posted events; measured earlier, its controls could
        // still have their old sizes.
        QCoreApplication::processEvents();
        const QString here = path + u" > "_s + pages->tabText(i);
        // The whole window is measured, not just the page, so a fault outside the pages appears
        // under each path walked.
        for (const QString &problem : LayoutProblems(window))
            problems << here + u": "_s + problem;
        // The page controls right inside this page; theirs are checked by their own turn.
        const QList<QTabWidget *> nested = pages->widget(i)->findChildren<QTabWidget *>();
        for (QTabWidget *inner : nested) {
            // findChildren also returns page controls nested deeper. Climbing to the nearest
            // QTabWidget tells them apart: with A holding B and B holding C, the walk of A finds
            // both, takes B, and leaves C to the call for B.
            QWidget *holder = inner->parentWidget();
            while (holder && !qobject_cast<QTabWidget *>(holder))
                holder = holder->parentWidget();
            if (holder == pages)
                CheckAllPages(window, inner, here, problems);
        }
    }
    pages->setCurrentIndex(current);
}

// Each problem once, in the log, and their number as the failure.
QString Listed(QStringList problems) {
    // Works on a copy, so the caller's list keeps its entries. Equal lines come from unnamed
    // controls of one class in one holder; the same fault on two pages stays as two lines, as the
    // paths differ.
    problems.removeDuplicates();
    // The text goes through "%s" so that a percent sign in a tab's title is not taken as a format.
    for (const QString &problem : std::as_const(problems))
        qWarning("%s", qPrintable(problem));
    return u"%1 problems, listed above"_s.arg(problems.size());
}

QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The made-up game's texts in English words, as the program shows them, rather than keys that cannot wrap.
void SpeakEnglish(WindowFixture &f) {
    QFile table(u":/gamedata/builtin_en.txt"_s);
    QVERIFY(table.open(QIODevice::ReadOnly));
    for (const LocalizationEntry &entry : ParseBuiltInCatalogue(table.readAll()))
        f.Localization().AddEntry(FakeLocalizationFile::Base, entry.key, entry.text);
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // As the program draws itself: its style sheet's fonts and paddings decide what fits.
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
        QFile style(u":/shell/sentrel.qss"_s);
        QVERIFY(style.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    }

    void fittedGeometry_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        // Sizes in the rows are without the window frame, which is why the frame is taken off the
        // available area. At 1366 x 768 the designed width of 1092 fits but the height of 872 does
        // not, so only the height shrinks.
        const QMargins frame = kExpectedWindowFrame;
        const QSize room1366 = QSize(1366, 768).shrunkBy(frame);
        QTest::newRow("full HD keeps the designed size")
            << QRect(0, 0, 1920, 1080) << QSize(1092, 872) << QSize(800, 600);
        QTest::newRow("laptop takes the height it has")
            << QRect(0, 0, 1366, 768) << QSize(1092, room1366.height()) << QSize(800, 600);
        // Here the frame leaves less than the minimum of 800 x 600, so the minimum has to give way
        // too.
        QTest::newRow("screen of the minimum size")
            << QRect(0, 0, 800, 600) << QSize(800, 600).shrunkBy(frame) << QSize(800, 600).shrunkBy(frame);
        // The area starts at y = 40, which shows that its offset is respected. The 36 is the
        // frame's height written out, giving 692; it must follow kExpectedWindowFrame if that
        // changes.
        QTest::newRow("panel at the top") << QRect(0, 40, 1366, 728) << QSize(1092, 728 - 36) << QSize(800, 600);
    }

    void fittedGeometry() {
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        const QRect geometry = FittedWindowGeometry(QSize(1092, 872), QSize(800, 600), available);
        QCOMPARE(geometry.size(), size);
        QCOMPARE(FittedMinimumSize(QSize(800, 600), available), minimum);
        // The fitted geometry leaves the frame out, so it is added back before asking whether the
        // window lies within the screen.
        const QRect outer = geometry.marginsAdded(kExpectedWindowFrame);
        QVERIFY(available.contains(outer));
        // Centred: as much room left as right, above as below (to a pixel).
        QVERIFY(qAbs((outer.left() - available.left()) - (available.right() - outer.right())) <= 1);
        // QRect's bottom() is one less than top plus height in both rectangles, so that cancels
        // out. Seven spare pixels split into 3 and 4, hence the tolerance of one.
        QVERIFY(qAbs((outer.top() - available.top()) - (available.bottom() - outer.bottom())) <= 1);
    }

    void windowFitsTheScreen() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(Available().contains(window.frameGeometry()),
                 qPrintable(u"%1,%2 %3x%4"_s.arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        // The designed size where the screen has room for it.
        const QSize room = Available().size().shrunkBy(kExpectedWindowFrame);
        // Unlike the first test, this reads the real window, so it fails if the fitted size is
        // computed properly but not applied.
        QCOMPARE(window.width(), std::min(1092, room.width()));
        QCOMPARE(window.height(), std::min(872, room.height()));
        QVERIFY(window.minimumWidth() <= room.width() && window.minimumHeight() <= room.height());
    }

    void everyPageReadable_data() {
        QTest::addColumn<bool>("smallest");
        QTest::newRow("as it opens") << false;
        QTest::newRow("at its minimum size") << true;
    }

    void everyPageReadable() {
        QFETCH(bool, smallest);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.SetIni(u"Squad/"_s + QString::fromLatin1(WindowFixture::kFullPid),
                 QString::fromLatin1(WindowFixture::kFullNick));
        f.SetIni(u"Squad/"_s + QString::fromLatin1(WindowFixture::kEmptyPid),
                 QString::fromLatin1(WindowFixture::kEmptyNick));
        SpeakEnglish(f);
        f.Start();
        MainWindow &window = f.Window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        f.Type(f.PidField(), QString::fromLatin1(WindowFixture::kFullPid));
        f.ClickGet();
        QVERIFY(f.GetServices().current.IsActive());
        QSignalSpy generated(window.Squad(), &SquadTab::SquadGenerated);
        window.Squad()->GenerateSquad();
        QVERIFY(generated.count() == 1 || generated.wait(20000));
        // What changed since the previous snapshot, at its longest.
        window.findChild<OverviewTab *>()->ShowChanges(
            u"Since the previous snapshot:\nPoints: +4,158\nKills: +273\nDeaths: +213\nTime played: +12:04:10\n"
            u"Promoted to First Lieutenant\nNew award: Combat Action Ribbon\nNew unlock: G36E"_s);
        if (smallest)
            window.resize(window.minimumSize());
        QCoreApplication::processEvents();
        QVERIFY(Available().contains(window.frameGeometry()));

        QStringList problems;
        CheckAllPages(&window, window.Pages(), u"pcMain"_s, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(Listed(problems)));
    }

    void longNicknameReadable_data() { everyPageReadable_data(); }

    // The nickname field shows a nickname of 17 characters whole, beside the other controls of the header.
    void longNicknameReadable() {
        QFETCH(bool, smallest);
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        MainWindow &window = f.Window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (smallest)
            window.resize(window.minimumSize());
        const QString nick = u"Brandr_Halfdan_II"_s;
        f.NickField()->setEditText(nick);
        QCoreApplication::processEvents();

        const QLineEdit *field = f.NickField()->lineEdit();
        // The field's own margins, two pixels a side.
        const int room = field->contentsRect().width() - 4;
        QVERIFY2(field->fontMetrics().horizontalAdvance(nick) <= room, qPrintable(QString::number(room)));
        const QStringList problems = LayoutProblems(&window);
        QVERIFY2(problems.isEmpty(), qPrintable(Listed(problems)));
    }

    void optionsPagesReadable() {
        WindowFixture f;
        QVERIFY(f.IsReady());
        f.Start();
        f.Window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.Window()));
        QStringList problems;
        QRect frame;
        bool opened = false;
        // Set up before the click, because the dialog is examined and closed while the click is
        // still being handled. A failed QVERIFY in the lambda would leave only the lambda, so
        // results are stored outside and verified afterwards.
        const ModalAnswer answer([&](QWidget *widget) {
            auto *dialog = qobject_cast<OptionsDialog *>(widget);
            if (!dialog)
                return;
            opened = true;
            frame = dialog->frameGeometry();
            if (auto *pages = dialog->findChild<QTabWidget *>())
                CheckAllPages(dialog, pages, u"options"_s, problems);
            // Closes the dialog so that the click below can return; its frame was copied before
            // this for the later check.
            dialog->reject();
        });
        QTest::mouseClick(f.Button(u"bbtnProxyConfigure"_s), Qt::LeftButton);
        QVERIFY(opened);
        QVERIFY2(Available().contains(frame), qPrintable(u"%1x%2"_s.arg(frame.width()).arg(frame.height())));
        QVERIFY2(problems.isEmpty(), qPrintable(Listed(problems)));
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
