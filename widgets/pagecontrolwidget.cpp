#include "widgets/pagecontrolwidget.h"

#include <QTabWidget>

namespace {

// Set on a tab widget for as long as BringPageToFront changes its page; currentChanged is emitted meanwhile.
const char *const kProgramPageChange = "programPageChange";

void SetCurrentQuietly(QTabWidget *pages, int index) {
    const QVariant outer = pages->property(kProgramPageChange);
    pages->setProperty(kProgramPageChange, true);
    pages->setCurrentIndex(index);
    pages->setProperty(kProgramPageChange, outer);
}

} // namespace

bool BringPageToFront(QWidget *page) {
    bool held = false;
    // Innermost first, so the page is already current in its own control when the outer one shows it.
    for (QWidget *ancestor = page ? page->parentWidget() : nullptr; ancestor; ancestor = ancestor->parentWidget()) {
        auto *pages = qobject_cast<QTabWidget *>(ancestor);
        if (!pages)
            continue;
        for (int i = 0; i < pages->count(); ++i) {
            QWidget *candidate = pages->widget(i);
            if (candidate == page || candidate->isAncestorOf(page)) {
                held = true;
                if (pages->currentIndex() != i)
                    SetCurrentQuietly(pages, i);
                break;
            }
        }
    }
    return held;
}

bool IsProgramPageChange(const QTabWidget *pages) {
    return pages && pages->property(kProgramPageChange).toBool();
}
