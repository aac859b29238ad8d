#include "install/InstallationTab.h"

#include "install/MatchRatio.h"
#include "install/UnitCatalogue.h"
#include "install/UnitDropLabel.h"
#include "install/UnitTypePicture.h"
#include "lang/LanguageTables.h"
#include "ui/ClickableLabel.h"
#include "ui/DisplayColours.h"
#include "ui/ImageList.h"
#include "ui/NamedLabel.h"
#include "ui/SystemClockRow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kz {

namespace {

const QSize typePictureSize(96, 64);
const QSize positionPictureSize(120, 80);
const QSize outdoorPictureSize(120, 120);

// The key of the picture a label shows, so the tab can say what it shows without comparing
// pixmaps.
const char* const pictureKeyProperty = "pictureKey";

void showPicture(QLabel* label, const QString& key, const QSize& size)
{
    label->setProperty(pictureKeyProperty, key);
    if (key.isEmpty())
        label->clear();
    else
        label->setPixmap(ImageList::pixmap(key, size));
}

} // namespace

InstallationTab::InstallationTab(const LanguageTables& languageTables, QWidget* parent)
    : QWidget(parent), tables(languageTables)
{
    setObjectName(QStringLiteral("InstallationTab"));
    auto* layout = new QVBoxLayout(this);

    auto* selectionHint = namedLabel(
        QStringLiteral("lblOutdoorDisp_52"),
        QStringLiteral(
            "Please select the outdoor unit and indoor units type for a system match report."),
        this);
    layout->addWidget(selectionHint);

    auto* top = new QHBoxLayout;
    layout->addLayout(top, 1);

    // The unit types to drag from.
    auto* types = new QGridLayout;
    const auto& indoorTypes = UnitCatalogue::indoorTypes();
    for (int t = 1; t <= UnitCatalogue::typeCount; ++t) {
        const UnitCatalogue::IndoorType& type = indoorTypes[static_cast<std::size_t>(t - 1)];
        auto* picture = new UnitTypePicture(
            t, ImageList::pixmap(QString::fromLatin1(type.pictureKey), typePictureSize), this);
        picture->setProperty(pictureKeyProperty, QString::fromLatin1(type.pictureKey));
        imgPicture[static_cast<std::size_t>(t)] = picture;
        auto* caption = namedLabel(QStringLiteral("lblUnitType_%1").arg(t),
                                   QString::fromLatin1(type.caption), this);
        caption->setAlignment(Qt::AlignCenter);
        const int row = ((t - 1) / 3) * 2;
        const int column = (t - 1) % 3;
        types->addWidget(picture, row, column);
        types->addWidget(caption, row + 1, column);
    }
    auto* dragHint = namedLabel(QStringLiteral("lblOutdoorDisp_53"),
                                QStringLiteral("Drag and drop indoor units to the position Unit "
                                               "ABCD. Double click to remove the indoor unit."),
                                this);
    dragHint->setWordWrap(true);
    types->addWidget(dragHint, 4, 0, 1, 3);
    types->setRowStretch(5, 1);
    top->addLayout(types);

    // The outdoor unit.
    auto* outdoor = new QVBoxLayout;
    imgOutdoorUnit = namedLabel(QStringLiteral("imgOutdoorUnit"), QString(), this);
    imgOutdoorUnit->setFixedSize(outdoorPictureSize);
    imgOutdoorUnit->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    outdoor->addWidget(imgOutdoorUnit, 0, Qt::AlignHCenter);
    cmbUnits[0] = new QComboBox(this);
    cmbUnits[0]->setObjectName(QStringLiteral("cmbUnits_0"));
    outdoor->addWidget(cmbUnits[0]);
    outdoor->addStretch();
    top->addSpacing(16);
    top->addLayout(outdoor);
    top->addSpacing(16);

    // The check and its summary.
    auto* summary = new QVBoxLayout;
    QLabel* inputHint = namedLabel(QStringLiteral("lblOutdoorDisp_48"),
                                   QStringLiteral("Please input the outdoor unit and indoor units "
                                                  "information for a system match report."),
                                   this);
    inputHint->setWordWrap(true);
    summary->addWidget(inputHint);
    txtInstallInfo = new QTextEdit(this);
    txtInstallInfo->setObjectName(QStringLiteral("txtInstallInfo"));
    txtInstallInfo->setAcceptRichText(false);
    txtInstallInfo->setReadOnly(true);
    showInstallInfo(QStringLiteral("Installation information report...\r\n"));
    summary->addWidget(txtInstallInfo, 1);
    lblInstlInfo = namedLabel(QStringLiteral("lblInstlInfo"),
                              QStringLiteral("Indoor capacity is much higher than outdoor "
                                             "capacity. Match ratio should be better within 135%."),
                              this);
    lblInstlInfo->setWordWrap(true);
    setTextColour(lblInstlInfo, DisplayColour::Red);
    // A warning belongs to a check; before the first one there is nothing to warn about.
    lblInstlInfo->hide();
    summary->addWidget(lblInstlInfo);
    cmdSelOK = new QPushButton(QStringLiteral("Selection &OK"), this);
    cmdSelOK->setObjectName(QStringLiteral("cmdSelOK"));
    summary->addWidget(cmdSelOK, 0, Qt::AlignRight);
    top->addLayout(summary, 1);

    // The positions Unit A..E.
    auto* positions = new QGridLayout;
    for (int p = 1; p <= UnitCatalogue::positionCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        lblUnit[i] = new UnitDropLabel(UnitCatalogue::positionCaption(p), this);
        lblUnit[i]->setObjectName(QStringLiteral("lblUnit_%1").arg(p));
        lblUnit[i]->setAlignment(Qt::AlignCenter);
        imgIndoorUnit[i] = new UnitDropLabel(QString(), this);
        imgIndoorUnit[i]->setObjectName(QStringLiteral("imgIndoorUnit_%1").arg(p));
        imgIndoorUnit[i]->setFixedSize(positionPictureSize + QSize(8, 8));
        imgIndoorUnit[i]->setAlignment(Qt::AlignCenter);
        imgIndoorUnit[i]->setBorderStyle(1);
        lblNoIndoor[i] = new ClickableLabel(QStringLiteral("No Indoor"), this);
        lblNoIndoor[i]->setObjectName(QStringLiteral("lblNoIndoor_%1").arg(p));
        lblNoIndoor[i]->setAlignment(Qt::AlignCenter);
        lblNoIndoor[i]->setCursor(Qt::PointingHandCursor);
        // It empties the position with one click, so it reads as a link.
        QFont linkFont = lblNoIndoor[i]->font();
        linkFont.setUnderline(true);
        lblNoIndoor[i]->setFont(linkFont);
        setTextColour(lblNoIndoor[i], QColor(0, 0, 255));
        cmbUnits[i] = new QComboBox(this);
        cmbUnits[i]->setObjectName(QStringLiteral("cmbUnits_%1").arg(p));
        cmbUnits[i]->setMinimumWidth(150);

        const int column = p - 1;
        positions->addWidget(lblUnit[i], 0, column);
        positions->addWidget(imgIndoorUnit[i], 1, column, Qt::AlignCenter);
        positions->addWidget(lblNoIndoor[i], 2, column);
        positions->addWidget(cmbUnits[i], 3, column);
        positions->setColumnMinimumWidth(column, 170);

        for (UnitDropLabel* target : {lblUnit[i], imgIndoorUnit[i]}) {
            connect(target, &UnitDropLabel::typeDropped, this,
                    [this, p](int type) { dropType(p, type); });
            connect(target, &UnitDropLabel::dragMovedOver, this, [this, i] {
                dragBlink = 1 - dragBlink;
                imgIndoorUnit[i]->setBorderStyle(dragBlink);
            });
            connect(target, &UnitDropLabel::dragLeft, this,
                    [this, i] { imgIndoorUnit[i]->setBorderStyle(1); });
            connect(target, &ClickableLabel::doubleClicked, this, [this, p] { emptyPosition(p); });
        }
        connect(lblNoIndoor[i], &ClickableLabel::clicked, this, [this, p] { emptyPosition(p); });
        connect(cmbUnits[i], &QComboBox::currentIndexChanged, this, [this, p] { indoorChosen(p); });
    }
    layout->addLayout(positions);

    clockRow = new SystemClockRow(0, 49, this);
    clockRow->rowLayout()->addStretch();
    layout->addWidget(clockRow);
    connect(clockRow, &SystemClockRow::clockPressed, this, &InstallationTab::systemClockPressed);

    connect(cmbUnits[0], &QComboBox::currentIndexChanged, this, &InstallationTab::outdoorChosen);
    connect(cmdSelOK, &QPushButton::clicked, this, &InstallationTab::SelectionOK);
}

void InstallationTab::showClock(const QString& compressor)
{
    clockRow->showTime(compressor);
}

QString InstallationTab::noIndoorText() const
{
    return tables.text(InstallationText::NoIndoorUnit);
}

void InstallationTab::initialFill()
{
    {
        const QSignalBlocker blocker(cmbUnits[0]);
        for (const UnitCatalogue::OutdoorModel& model : UnitCatalogue::outdoorModels())
            cmbUnits[0]->addItem(QString::fromLatin1(model.code));
    }
    for (int p = 1; p <= UnitCatalogue::positionCount; ++p)
        fill(p, {noIndoorText()});
    const int largest = UnitCatalogue::outdoorCount - 1;
    if (cmbUnits[0]->currentIndex() == largest)
        outdoorChosen(largest);
    else
        cmbUnits[0]->setCurrentIndex(largest);
    // Each position reports its choice, so the panel ends on "Select indoor unit".
    for (int p = 1; p <= UnitCatalogue::positionCount; ++p) {
        cmbUnits[static_cast<std::size_t>(p)]->setCurrentIndex(0);
        indoorChosen(p);
    }
}

void InstallationTab::languageApplied()
{
    lblInstlInfo->hide();
    for (int p = 1; p <= UnitCatalogue::positionCount; ++p) {
        if (cmbUnits[static_cast<std::size_t>(p)]->count() == 1)
            fill(p, {noIndoorText()});
    }
}

void InstallationTab::outdoorChosen(int index)
{
    const int offered = UnitCatalogue::positionsOffered(index);
    for (int p = 4; p <= UnitCatalogue::positionCount; ++p)
        showPosition(p, p <= offered);
    showPicture(imgOutdoorUnit, UnitCatalogue::outdoorPicture(index), outdoorPictureSize);
    emit statusText(QStringLiteral("Select outdoor unit"));
}

void InstallationTab::indoorChosen(int)
{
    emit statusText(QStringLiteral("Select indoor unit"));
}

void InstallationTab::showPosition(int p, bool shown)
{
    const auto i = static_cast<std::size_t>(p);
    for (QWidget* control :
         std::initializer_list<QWidget*>{lblUnit[i], imgIndoorUnit[i], lblNoIndoor[i], cmbUnits[i]})
        control->setVisible(shown);
}

// Replaces a position's list and selects its first entry; the selection reports itself once,
// whether or not the index moved.
void InstallationTab::fill(int p, const QStringList& entries)
{
    QComboBox* selector = cmbUnits[static_cast<std::size_t>(p)];
    {
        const QSignalBlocker blocker(selector);
        selector->clear();
        selector->addItems(entries);
        selector->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    }
    if (!entries.isEmpty())
        indoorChosen(p);
}

void InstallationTab::dropType(int p, int type)
{
    if (p < 1 || p > UnitCatalogue::positionCount)
        return;
    if (type < 1 || type > UnitCatalogue::typeCount)
        return;
    const UnitCatalogue::IndoorType& unit =
        UnitCatalogue::indoorTypes()[static_cast<std::size_t>(type - 1)];
    UnitDropLabel* picture = imgIndoorUnit[static_cast<std::size_t>(p)];
    showPicture(picture, QString::fromLatin1(unit.pictureKey), positionPictureSize);
    picture->setBorderStyle(1);
    QStringList models;
    for (const char* model : unit.models)
        models << QString::fromLatin1(model);
    fill(p, models);
}

void InstallationTab::emptyPosition(int p)
{
    if (p < 1 || p > UnitCatalogue::positionCount)
        return;
    fill(p, {noIndoorText()});
    showPicture(imgIndoorUnit[static_cast<std::size_t>(p)], QString(), positionPictureSize);
}

QString InstallationTab::indoorPicture(int p) const
{
    return imgIndoorUnit[static_cast<std::size_t>(p)]->property(pictureKeyProperty).toString();
}

QString InstallationTab::outdoorPicture() const
{
    return imgOutdoorUnit->property(pictureKeyProperty).toString();
}

void InstallationTab::showInstallInfo(const QString& text)
{
    // The summary keeps the CR LF line ends the report copies; a text box wants bare LFs.
    txtInstallInfo->setPlainText(
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void InstallationTab::SelectionOK()
{
    MatchRatioInput input;
    input.outdoorIndex = cmbUnits[0]->currentIndex();
    input.outdoorModel = cmbUnits[0]->currentText();
    for (int p = 1; p <= UnitCatalogue::positionCount; ++p)
        input.indoorModels[static_cast<std::size_t>(p - 1)] =
            cmbUnits[static_cast<std::size_t>(p)]->currentText();
    input.warningText = tables.text(InstallationText::MatchWarning);
    input.outdoorLabel = tables.text(InstallationText::OutdoorUnit);
    input.indoorLabel = tables.text(InstallationText::IndoorUnit);
    input.ratioLabel = tables.text(InstallationText::MatchRatio);
    input.recommendedLabel = tables.text(InstallationText::RecommendedRatio);
    const MatchRatioResult result = checkMatchRatio(input);

    showInstallInfo(result.summary);
    setTextColour(txtInstallInfo, result.over ? DisplayColour::Red : DisplayColour::Black);
    QFont font = txtInstallInfo->font();
    font.setBold(result.over);
    txtInstallInfo->setFont(font);
    if (result.warningCaption)
        lblInstlInfo->setText(*result.warningCaption);
    lblInstlInfo->setVisible(result.over);
    emit statusText(QStringLiteral("Selection OK"));
}

} // namespace kz
