#pragma once

#include <QDialog>
#include <QUrl>

class LocalizationCatalogue;
class QLabel;
class TRunLabel;

/// lblInfos: product, version, legal notice and the artwork credit.
QString AboutInfosText(const LocalizationCatalogue &catalogue);
/// The credits line that runs along the bottom.
QString AboutCreditsText(const LocalizationCatalogue &catalogue);

// The about window (frmAboutSentrel): the maker's logo, the version and credits, the donation pictures and the
// credits line running endlessly along the bottom. A click on the text closes it.
class AboutDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutDialog)

public:
    static constexpr int kRunSpeed = 150;

    explicit AboutDialog(const LocalizationCatalogue &catalogue, QWidget *parent = nullptr);

    /// Where the logo leads: the product page.
    void SetLogoTarget(const QUrl &url) { m_logoTarget = url; }
    TRunLabel *RunLabel() const { return m_runLabel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void imgLogoClick();
    void imgPaypalClick();
    void CycleRunning();

    QUrl m_logoTarget;
    QLabel *m_infos = nullptr;
    TRunLabel *m_runLabel = nullptr;
};
