/*
 * Builds the installation tab's widgets and keeps them in step with a PlannedSystem. What the user
 * does goes straight to the plan: choosing the outdoor model, dropping a type, double-clicking a
 * position or clicking "No Indoor", and choosing a model. The plan's outdoorChanged and
 * positionChanged signals then redraw the selectors and pictures. Selectors are refilled under a
 * QSignalBlocker, so a redraw from the plan never sends its choice back into the plan. "Selection
 * OK" stores the plan's match input and shows its summary, and a language change shows the stored
 * input again in the new words.
 */
#include "install/InstallationTab.h"

#include "install/MatchRatio.h"
#include "install/UnitCatalogue.h"
#include "install/UnitDropLabel.h"
#include "install/UnitTypePicture.h"
#include "lang/LanguageTables.h"
#include "ui/ClickableLabel.h"
#include "ui/DisplayColours.h"
#include "ui/ImageList.h"
#include "ui/LayoutRules.h"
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
// The position's label is fixed 8 pixels larger each way than this, at 128 by 88, leaving room
// around the picture for its border.
const QSize positionPictureSize(120, 80);
const QSize outdoorPictureSize(120, 120);

// How the top of the tab is shared out, whatever the texts: the type pictures, the outdoor unit
// and the summary.
constexpr int typesShare = 7;
// Used as stretch factors in the top row, so the three parts divide it roughly 7:3:10, about 35%,
// 15% and 50% of the width.
constexpr int outdoorShare = 3;
constexpr int summaryShare = 10;

// The key of the picture a label shows, so the tab can say what it shows without comparing
// pixmaps.
const char* const pictureKeyProperty = "pictureKey";

void showPicture(QLabel* label, const QString& key, const QSize& size)
{
    // The key is stored before drawing, so indoorPicture and outdoorPicture report what is shown
    // even when the key is empty; an empty key clears the label instead of asking ImageList for a
    // pixmap.
    label->setProperty(pictureKeyProperty, key);
    if (key.isEmpty())
        label->clear();
    else
        label->setPixmap(ImageList::pixmap(key, size));
}

// A part of the tab whose width is its share, not its content.
QWidget* sharePart(QWidget* parent)
{
    auto* part = new QWidget(parent);
    takeWidthFromLayout(part);
    return part;
}

} // namespace

InstallationTab::InstallationTab(PlannedSystem& plannedSystem, const LanguageTables& languageTables,
                                 QWidget* parent)
    : QWidget(parent), plan(plannedSystem), tables(languageTables)
{
    setObjectName(QStringLiteral("InstallationTab"));
    auto* layout = new QVBoxLayout(this);
    ElidingLabel* selectionHint = namedCaption(
        QStringLiteral("lblOutdoorDisp_52"),
        QStringLiteral(
            "Please select the outdoor unit and indoor units type for a system match report."),
        this);
    takeWidthFromLayout(selectionHint);
    layout->addWidget(selectionHint);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(buildTypePictures(), typesShare);
    top->addWidget(buildOutdoorColumn(), outdoorShare);
    top->addWidget(buildSummary(), summaryShare);
    // Only the top row takes the spare height; the positions and the clock row keep their natural
    // height.
    layout->addLayout(top, 1);
    layout->addLayout(buildPositions());
    layout->addWidget(buildClockRow());

    // cmbUnits[0] and cmdSelOK exist only once buildOutdoorColumn and buildSummary have run, so
    // these connections must follow the builds. chooseOutdoor ignores an index outside the
    // catalogue, such as -1 from an emptied selector.
    connect(cmbUnits[0], &QComboBox::currentIndexChanged, &plan, &PlannedSystem::chooseOutdoor);
    connect(&plan, &PlannedSystem::outdoorChanged, this, &InstallationTab::showOutdoor);
    connect(&plan, &PlannedSystem::positionChanged, this, &InstallationTab::showPlannedPosition);
    connect(cmdSelOK, &QPushButton::clicked, this, &InstallationTab::SelectionOK);
}

// The unit types to drag from, three to a row, each column a third of the part.
QWidget* InstallationTab::buildTypePictures()
{
    QWidget* part = sharePart(this);
    auto* types = new QGridLayout(part);
    types->setContentsMargins(0, 0, 0, 0);
    const auto& indoorTypes = UnitCatalogue::indoorTypes();
    // imgPicture is indexed by the type number itself, so its slot 0 stays null.
    for (int t = 1; t <= UnitCatalogue::typeCount; ++t) {
        const UnitCatalogue::IndoorType& type = indoorTypes[static_cast<std::size_t>(t - 1)];
        auto* picture = new UnitTypePicture(
            t, ImageList::pixmap(QString::fromLatin1(type.pictureKey), typePictureSize), part);
        picture->setProperty(pictureKeyProperty, QString::fromLatin1(type.pictureKey));
        imgPicture[static_cast<std::size_t>(t)] = picture;
        ElidingLabel* caption = namedCaption(QStringLiteral("lblUnitType_%1").arg(t),
                                             QString::fromLatin1(type.caption), part);
        caption->setAlignment(Qt::AlignCenter);
        takeWidthFromLayout(caption);
        // Each type takes a picture row and a caption row beneath it: type 5 lands at row 2,
        // column 1, with its caption at row 3.
        const int row = ((t - 1) / 3) * 2;
        const int column = (t - 1) % 3;
        types->addWidget(picture, row, column);
        types->addWidget(caption, row + 1, column);
        types->setColumnStretch(column, 1);
    }
    QLabel* dragHint = namedLabel(QStringLiteral("lblOutdoorDisp_53"),
                                  QStringLiteral("Drag and drop indoor units to the position Unit "
                                                 "ABCD. Double click to remove the indoor unit."),
                                  part);
    dragHint->setWordWrap(true);
    takeWidthFromLayout(dragHint);
    // The hint spans the three columns below the type rows, and row 5 takes the spare height so
    // the grid keeps to the top.
    types->addWidget(dragHint, 4, 0, 1, 3);
    types->setRowStretch(5, 1);
    return part;
}

QWidget* InstallationTab::buildOutdoorColumn()
{
    QWidget* part = sharePart(this);
    auto* outdoor = new QVBoxLayout(part);
    outdoor->setContentsMargins(0, 0, 0, 0);
    imgOutdoorUnit = namedLabel(QStringLiteral("imgOutdoorUnit"), QString(), part);
    imgOutdoorUnit->setFixedSize(outdoorPictureSize);
    imgOutdoorUnit->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    outdoor->addWidget(imgOutdoorUnit, 0, Qt::AlignHCenter);
    // Left empty here; initialFill adds the outdoor models.
    cmbUnits[0] = new QComboBox(part);
    cmbUnits[0]->setObjectName(QStringLiteral("cmbUnits_0"));
    outdoor->addWidget(cmbUnits[0]);
    outdoor->addStretch();
    return part;
}

// The check and its summary.
QWidget* InstallationTab::buildSummary()
{
    QWidget* part = sharePart(this);
    auto* summary = new QVBoxLayout(part);
    summary->setContentsMargins(0, 0, 0, 0);
    QLabel* inputHint = namedLabel(QStringLiteral("lblOutdoorDisp_48"),
                                   QStringLiteral("Please input the outdoor unit and indoor units "
                                                  "information for a system match report."),
                                   part);
    inputHint->setWordWrap(true);
    summary->addWidget(inputHint);
    txtInstallInfo = new QTextEdit(part);
    txtInstallInfo->setObjectName(QStringLiteral("txtInstallInfo"));
    txtInstallInfo->setAcceptRichText(false);
    txtInstallInfo->setReadOnly(true);
    // Going through showInstallInfo turns this CR LF into a bare line end, as it does for every
    // later summary.
    showInstallInfo(QStringLiteral("Installation information report...\r\n"));
    summary->addWidget(txtInstallInfo, 1);
    lblInstlInfo = namedLabel(QStringLiteral("lblInstlInfo"),
                              QStringLiteral("Indoor capacity is much higher than outdoor "
                                             "capacity. Match ratio should be better within 135%."),
                              part);
    lblInstlInfo->setWordWrap(true);
    setTextColour(lblInstlInfo, DisplayColour::Red);
    // A warning belongs to a check; before the first one there is nothing to warn about.
    lblInstlInfo->hide();
    summary->addWidget(lblInstlInfo);
    // The "&" makes Alt+O press the button.
    cmdSelOK = new QPushButton(QStringLiteral("Selection &OK"), part);
    cmdSelOK->setObjectName(QStringLiteral("cmdSelOK"));
    summary->addWidget(cmdSelOK, 0, Qt::AlignRight);
    return part;
}

// The positions Unit A..E: five columns of one width. A position the outdoor model does not
// offer keeps its empty column, so the drop targets never move.
QLayout* InstallationTab::buildPositions()
{
    auto* positions = new QGridLayout;
    // The arrays are indexed by the position number, so slot 0 of lblUnit, imgIndoorUnit and
    // lblNoIndoor stays null and cmbUnits[0] remains the outdoor selector.
    for (int p = 1; p <= indoorUnitCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        lblUnit[i] = new UnitDropLabel(UnitCatalogue::positionCaption(p), this);
        lblUnit[i]->setObjectName(QStringLiteral("lblUnit_%1").arg(p));
        lblUnit[i]->setAlignment(Qt::AlignCenter);
        imgIndoorUnit[i] = new UnitDropLabel(QString(), this);
        imgIndoorUnit[i]->setObjectName(QStringLiteral("imgIndoorUnit_%1").arg(p));
        imgIndoorUnit[i]->setFixedSize(positionPictureSize + QSize(8, 8));
        imgIndoorUnit[i]->setAlignment(Qt::AlignCenter);
        // Style 1 is also the style a drag leaving and each redraw of the position come back to.
        imgIndoorUnit[i]->setBorderStyle(1);
        lblNoIndoor[i] = noIndoorLink(p);
        cmbUnits[i] = new QComboBox(this);
        cmbUnits[i]->setObjectName(QStringLiteral("cmbUnits_%1").arg(p));

        const int column = p - 1;
        positions->addWidget(lblUnit[i], 0, column);
        positions->addWidget(imgIndoorUnit[i], 1, column, Qt::AlignCenter);
        positions->addWidget(lblNoIndoor[i], 2, column);
        positions->addWidget(cmbUnits[i], 3, column);
        positions->setColumnStretch(column, 1);
        for (QWidget* control : positionControls(p)) {
            takeWidthFromLayout(control);
            keepSlotWhenHidden(control);
        }
        // It connects the controls just created for p, so it must come after them.
        connectPosition(p);
    }
    return positions;
}

ClickableLabel* InstallationTab::noIndoorLink(int p)
{
    auto* link = new ClickableLabel(QStringLiteral("No Indoor"), this);
    link->setObjectName(QStringLiteral("lblNoIndoor_%1").arg(p));
    link->setAlignment(Qt::AlignCenter);
    link->setCursor(Qt::PointingHandCursor);
    // It empties the position with one click, so it reads as a link.
    QFont linkFont = link->font();
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    setTextColour(link, QColor(0, 0, 255));
    return link;
}

void InstallationTab::connectPosition(int p)
{
    const auto i = static_cast<std::size_t>(p);
    // Both the caption and the picture take drops and double-clicks, so either one places or
    // empties the position.
    for (UnitDropLabel* target : {lblUnit[i], imgIndoorUnit[i]}) {
        connect(target, &UnitDropLabel::typeDropped, this,
                [this, p](int type) { dropType(p, type); });
        connect(target, &UnitDropLabel::dragMovedOver, this, [this, i] {
            // 1 - dragBlink turns 0 into 1 and 1 into 0 on each move; the one counter is shared by
            // every position.
            dragBlink = 1 - dragBlink;
            imgIndoorUnit[i]->setBorderStyle(dragBlink);
        });
        connect(target, &UnitDropLabel::dragLeft, this,
                [this, i] { imgIndoorUnit[i]->setBorderStyle(1); });
        connect(target, &ClickableLabel::doubleClicked, this, [this, p] { emptyPosition(p); });
    }
    connect(lblNoIndoor[i], &ClickableLabel::clicked, this, [this, p] { emptyPosition(p); });
    // fill blocks this signal while it refills, so only the user's own choices reach chooseModel,
    // which ignores -1 and any index past the type's model list.
    connect(cmbUnits[i], &QComboBox::currentIndexChanged, this,
            [this, p](int index) { plan.chooseModel(p, index); });
}

QWidget* InstallationTab::buildClockRow()
{
    clockRow = new SystemClockRow(0, 49, this);
    clockRow->rowLayout()->addStretch();
    // A press on the clock row is passed on unchanged as the tab's own signal.
    connect(clockRow, &SystemClockRow::clockPressed, this, &InstallationTab::systemClockPressed);
    return clockRow;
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
        // Adding the first item to the empty selector moves its index to 0, which would choose the
        // first model. The block keeps the plan on the last outdoor model, where it starts, until
        // showOutdoor selects the plan's index.
        const QSignalBlocker blocker(cmbUnits[0]);
        for (const UnitCatalogue::OutdoorModel& model : UnitCatalogue::outdoorModels())
            cmbUnits[0]->addItem(QString::fromLatin1(model.code));
    }
    showOutdoor();
    // Each position reports itself, so the panel ends on "Select indoor unit".
    for (int p = 1; p <= indoorUnitCount; ++p)
        showPlannedPosition(p);
}

// A summary already made stays, said again in the new language.
void InstallationTab::languageApplied()
{
    // The stored input keeps empty strings for empty positions, so showSummary gives them the new
    // no-indoor text along with the new labels.
    if (checkedSelection)
        showSummary(*checkedSelection);
    else
        lblInstlInfo->hide();
    for (int p = 1; p <= indoorUnitCount; ++p) {
        // Only empty positions change their list, because their single entry is the no-indoor
        // text; a placed type's model names come from the catalogue and stay as they are.
        if (plan.typeAt(p) == 0)
            fill(p, {noIndoorText()}, 0);
    }
}

void InstallationTab::showOutdoor()
{
    const int index = plan.outdoorIndex();
    {
        const QSignalBlocker blocker(cmbUnits[0]);
        // Blocked so that setting the index the plan already holds does not call chooseOutdoor
        // again.
        cmbUnits[0]->setCurrentIndex(index);
    }
    const int offered = plan.positionsOffered();
    // Only positions from 4 up are shown or hidden here: with 4 offered, Unit D shows and Unit E
    // hides, keeping its empty column.
    for (int p = 4; p <= indoorUnitCount; ++p)
        showPosition(p, p <= offered);
    showPicture(imgOutdoorUnit, UnitCatalogue::outdoorPicture(index), outdoorPictureSize);
    emit statusText(QStringLiteral("Select outdoor unit"));
}

void InstallationTab::showPlannedPosition(int p)
{
    const int type = plan.typeAt(p);
    UnitDropLabel* picture = imgIndoorUnit[static_cast<std::size_t>(p)];
    const QString key =
        type == 0
            ? QString()
            : QString::fromLatin1(
                  UnitCatalogue::indoorTypes()[static_cast<std::size_t>(type - 1)].pictureKey);
    // The picture is redrawn only when its key changes, so an unchanged unit keeps its pixmap; an
    // empty key is cleared again each time.
    if (picture->property(pictureKeyProperty).toString() != key || key.isEmpty())
        showPicture(picture, key, positionPictureSize);
    // Resets the border to style 1, ending any blink a drag left on it.
    picture->setBorderStyle(1);
    // An empty position's selector holds the single no-indoor entry at index 0; a placed type
    // lists its models with the plan's current one selected.
    if (type == 0)
        fill(p, {noIndoorText()}, 0);
    else
        fill(p, plan.modelsAt(p), plan.modelIndexAt(p));
    emit statusText(QStringLiteral("Select indoor unit"));
}

std::array<QWidget*, 4> InstallationTab::positionControls(int p) const
{
    const auto i = static_cast<std::size_t>(p);
    return {lblUnit[i], imgIndoorUnit[i], lblNoIndoor[i], cmbUnits[i]};
}

void InstallationTab::showPosition(int p, bool shown)
{
    for (QWidget* control : positionControls(p))
        control->setVisible(shown);
}

// A position's list as the plan has it; the selector's own signal stays quiet, as the plan
// already knows.
void InstallationTab::fill(int p, const QStringList& entries, int current)
{
    QComboBox* selector = cmbUnits[static_cast<std::size_t>(p)];
    const QSignalBlocker blocker(selector);
    QStringList shown;
    for (int i = 0; i < selector->count(); ++i)
        shown << selector->itemText(i);
    // The list is rebuilt only when it differs from what the selector holds. Showing the same type
    // again therefore keeps the list and moves only the selection, for example back to 0 after
    // placeType resets the model.
    if (shown != entries) {
        selector->clear();
        selector->addItems(entries);
    }
    // An empty list gets index -1, leaving nothing selected.
    selector->setCurrentIndex(entries.isEmpty() ? -1 : current);
}

void InstallationTab::dropType(int p, int type)
{
    plan.placeType(p, type);
}

void InstallationTab::emptyPosition(int p)
{
    plan.empty(p);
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
    const MatchRatioInput input = plan.matchInput();
    // Stored before it is shown, so that languageApplied can show this check again in the new
    // language.
    checkedSelection = input;
    showSummary(input);
    emit statusText(QStringLiteral("Selection OK"));
}

void InstallationTab::showSummary(MatchRatioInput input)
{
    // input is a copy, so filling in the no-indoor text and labels leaves checkedSelection with
    // its empty strings.
    for (QString& model : input.indoorModels) {
        if (model.isEmpty())
            model = noIndoorText();
    }
    input.warningText = tables.text(InstallationText::MatchWarning);
    input.outdoorLabel = tables.text(InstallationText::OutdoorUnit);
    input.indoorLabel = tables.text(InstallationText::IndoorUnit);
    input.ratioLabel = tables.text(InstallationText::MatchRatio);
    input.recommendedLabel = tables.text(InstallationText::RecommendedRatio);
    const MatchRatioResult result = checkMatchRatio(input);

    showInstallInfo(result.summary);
    // The colour and the boldness are both set on every check, so a passing check after a failing
    // one returns to black, unbolded text.
    setTextColour(txtInstallInfo, result.over ? DisplayColour::Red : DisplayColour::Black);
    QFont font = txtInstallInfo->font();
    font.setBold(result.over);
    txtInstallInfo->setFont(font);
    // With nullopt, when the warning text has no "135" after its start, the label keeps the
    // caption it had.
    if (result.warningCaption)
        lblInstlInfo->setText(*result.warningCaption);
    lblInstlInfo->setVisible(result.over);
}

} // namespace kz
