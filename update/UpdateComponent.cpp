/*
 * Drives the firmware-update panel: the constructor builds labels, buttons and the progress bar
 * from a stored layout and wires two layout triggers to startUpdate, while the result icon and two
 * result lines are made here and placed over the layout. startUpdate pauses the control panel's
 * heartbeat, clears an old progress file and launches the updater. timerCallback then polls the
 * progress file, moving the bar and percentage text until a result line, an ended updater or a
 * stuck 100 % leads to the success or failure screen. Both result screens and resetUpdate resume
 * the heartbeat and end the updater process. The flags updating, updateSucceeded and
 * newerVersionAvailable are shared with the language steps, which redraw a result line only when
 * no run is going.
 */
#include "update/UpdateComponent.h"

#include "app/MainComponent.h"
#include "app/NoiseControlApplication.h"
#include "app/StoredLayoutResources.h"
#include "platform/Platform.h"
#include "resources/ResourceStore.h"
#include "resources/StoredFonts.h"
#include "update/FirmwareImage.h"

namespace
{
    // The update panel's own pair of stored fonts.
    const juce::Font& getLatinTypeface()
    {
        // Each getter returns a reference owned by StoredFonts; callers take sized copies with
        // withHeight rather than changing the shared font.
        return StoredFonts::getLatinTypeface<StoredFonts::FontUser::updatePanel>();
    }

    const juce::Font& getChineseTypeface()
    {
        return StoredFonts::getChineseTypeface<StoredFonts::FontUser::updatePanel>();
    }

    // Literal Chinese text must go through fromUTF8, because a plain char pointer handed to
    // juce::String is read as ASCII.
    juce::String utf8 (const char* text)    { return juce::String::fromUTF8 (text); }

    const juce::Colour captionColour { 0xFFBBBCBF };
    const juce::Colour tipColour { 0xFF909197 };

    /** The five update buttons, stacked in one cell; one of them shows at a time. */
    constexpr const char* buttonIds[] { "updatebtn_repare", "updatebtn_again", "updatebtn_again_no",
                                        "updatebtn_no", "updatebtn_ing" };

    // The normal poll interval; once the bar reads 100 the timer is restarted at
    // hundredPercentPeriodMs, giving the updater one longer wait to write its result.
    constexpr int pollPeriodMs = 500;
    constexpr int hundredPercentPeriodMs = 1500;
    // The pause after the heartbeat is paused and before the flags are set and the updater is
    // launched.
    constexpr int startPauseMs = 20;

    /** One result screen's icon and lines for one language. */
    struct ResultScreen
    {
        // All bounds are in panel pixels; each screen places its icon and its two lines by hand.
        juce::Rectangle<int> icon;
        const char* firstLine;
        juce::Rectangle<int> firstBounds;
        const char* secondLine;
        juce::Rectangle<int> secondBounds;
    };

    // In every screen the icon's right edge sits 4 px left of the first line, e.g. English
    // failure: 92 + 12 = 104, and the line starts at 108.
    const ResultScreen failedEnglish   { { 92, 122, 12, 12 }, "Upgrade Failed!", { 108, 121, 75, 16 },
                                         "Please unplug and try again", { 75, 135, 190, 16 } };
    const ResultScreen failedChinese   { { 104, 122, 12, 12 }, "升级失败", { 120, 121, 54, 16 },
                                         "请拔插后重试", { 104, 135, 160, 16 } };
    const ResultScreen succeededEnglish { { 83, 122, 12, 12 }, "update success!", { 99, 121, 100, 16 },
                                          "Please unplug and experience the device", { 43, 135, 195, 16 } };
    // The Chinese success text fits on one line, so the second line is empty text, yet it is still
    // made visible.
    const ResultScreen succeededChinese { { 65, 122, 12, 12 }, "升级成功！请拔插设备后体验", { 81, 121, 132, 16 },
                                          "", { 43, 135, 195, 16 } };

    /** Shows a result screen's icon and its two lines. */
    void showResultScreen (const ResultScreen& screen, const juce::Image& picture, const juce::Font& font,
                           juce::ImageComponent& icon, juce::Label& firstLine, juce::Label& secondLine)
    {
        icon.setImage (picture);
        icon.setBounds (screen.icon);
        icon.setVisible (true);

        // Both lines get the same 14 px font and caption colour; only their text and bounds
        // differ.
        for (auto [label, text, bounds] : { std::tuple { &firstLine, screen.firstLine, screen.firstBounds },
                                            std::tuple { &secondLine, screen.secondLine, screen.secondBounds } })
        {
            label->setText (juce::String::fromUTF8 (text), juce::dontSendNotification);
            label->setFont (font.withHeight (14.0f));
            label->setColour (juce::Label::textColourId, captionColour);
            label->setBounds (bounds);
            label->setVisible (true);
        }
    }
}

//==============================================================================
updateComponent::updateComponent()
{
    // Centred placement keeps the picture's proportions inside the icon bounds set by each result
    // screen.
    resultIcon.setImagePlacement (juce::RectanglePlacement::centred);

    setSize (274, 264);
    // addChildComponent leaves these hidden until a percentage or a result screen shows them.
    addChildComponent (resultLabel);
    addChildComponent (detailLabel);
    addChildComponent (resultIcon);

    // Gives the three hand-made children IDs, as the layout's widgets have.
    for (auto [child, id] : { std::pair<juce::Component*, const char*> { &resultLabel, "resultLabel" },
                              { &detailLabel, "detailLabel" }, { &resultIcon, "resultIcon" } })
        child->setComponentID (id);

    // Order matters here: the engine is prepared and the look-and-feels and factories registered
    // before the stored layout is loaded and built.
    StoredLayoutResources::prepareLayoutEngine();
    layoutBuilder.registerStandardLookAndFeels();
    layoutBuilder.registerStandardFactories();
    // Both triggers lead to the same startUpdate, so a retry is just a fresh run.
    layoutState.setTriggerAction ("beginUpdate", [this] { startUpdate(); });
    layoutState.setTriggerAction ("againUpdate", [this] { startUpdate(); });

    layoutState.loadGuiXml (ResourceStore::update_xml);
    // Builds the widgets as children of this panel; from here on findWidget can reach them by id.
    layoutBuilder.buildUnderParent (*this);

    // The bar shows progress; the user cannot drag it.
    if (auto* progress = findWidget<juce::Slider> ("progressSlider"))
        progress->setEnabled (false);
}

updateComponent::~updateComponent()
{
    // The timer stops first so that no poll runs while the panel is being torn down; endUpdater
    // then kills a live updater and deletes its file.
    stopTimer();
    endUpdater();

    if (resultLabel.isVisible())
        resultLabel.setVisible (false);

    if (auto* progress = findWidget<juce::Slider> ("progressSlider"); progress != nullptr && progress->getValue() != 0.0)
        progress->setValue (0.0, juce::sendNotificationAsync);
}

void updateComponent::endUpdater()
{
    // The progress file is deleted only when a run is still going; a finished run has already been
    // handled by the poll or a result screen.
    if (updaterProcess.isRunning())
    {
        updaterProcess.terminate();
        updater::progressFile().deleteFile();
    }
}

//==============================================================================
void updateComponent::paint (juce::Graphics& g)
{
    // ImageCache keeps the decoded background, so a repaint does not decode the PNG again.
    const auto background = juce::ImageCache::getFromMemory (ResourceStore::updatecom_png, ResourceStore::updatecom_pngSize);
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void updateComponent::resized()
{
    // The layout places its widgets first; resultLabel then gets its default spot, which the poll
    // moves to a narrow percentage slot.
    layoutBuilder.layoutToParent();
    resultLabel.setBounds (120, 131, 170, 16);
}

//==============================================================================
void updateComponent::refreshVersionInfo()
{
    // Clears any result left from an earlier run before the version view is drawn.
    resultIcon.setVisible (false);
    resultLabel.setVisible (false);
    detailLabel.setVisible (false);

    if (auto* name = findWidget<juce::Label> ("productName"))
    {
        name->setText ("ZRV51", juce::dontSendNotification);
        name->setFont (getLatinTypeface().withHeight (19.0f));
        name->setLookAndFeel (&productNameLook);   // bold in the stored typeface
        name->setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    }

    if (auto* number = findWidget<juce::Label> ("checkMcuNum"))
    {
        // Shows the version kept by the last compareVersions; its three parts are empty strings
        // until compareVersions has run.
        number->setText (getShownVersion(), juce::dontSendNotification);
        number->setFont (getChineseTypeface().withHeight (16.0f));
        number->setColour (juce::Label::textColourId, captionColour);
    }

    if (auto* caption = findWidget<juce::Label> ("checkMcu"))
    {
        if (newerVersionAvailable)
            caption->setText (english ? "New version:" : utf8 ("发现最新版本："), juce::dontSendNotification);
        else
            caption->setText (english ? "Latest version:" : utf8 ("当前为最新版本:"), juce::dontSendNotification);

        // The caption's font follows the language, since the Latin font lacks Chinese characters.
        caption->setFont ((english ? getLatinTypeface() : getChineseTypeface()).withHeight (17.0f));
        caption->setColour (juce::Label::textColourId, captionColour);
    }

    // Only one button stays visible: the active upgrade button when the image is newer, else the
    // inactive one.
    showOnlyButton (newerVersionAvailable ? "updatebtn_repare" : "updatebtn_no");
}

void updateComponent::startUpdate()
{
    // The upgrade and retry buttons are hidden at once, so neither can be pressed again while the
    // run starts.
    showOnlyButton ("updatebtn_ing");

    resultLabel.setVisible (false);
    detailLabel.setVisible (false);
    resultIcon.setVisible (false);

    // The panel can be null outside a main window; every heartbeat step is then skipped.
    auto* panel = findControlPanel();

    // The updater takes the device over: the heartbeat stops (and waits) first.
    if (panel != nullptr)
        panel->pauseHeartbeat();

    platform::sleepMilliseconds (startPauseMs);
    // updating stays true until a result screen or resetUpdate; while it is set, the language
    // steps leave the percentage text alone.
    updating = true;
    updateStarted = true;
    hundredPercentSeen = false;

    if (panel != nullptr)
        juce::Logger::outputDebugString (">>>>>>>" + juce::String (panel->getModelCode()) + ">>>>>>>");

    const auto program = updater::executableFile();
    // The image path is one list argument, so blanks in it need no quoting.
    const juce::StringArray arguments { firmware::storedImageFile().getFullPathName() };
    juce::Logger::outputDebugString ("Path==" + updater::UpdaterProcess::describe (program, arguments));

    // A progress file left from an earlier run must not speak for this one.
    updater::progressFile().deleteFile();

    // A missing updater goes straight to the failure screen, which also resumes the heartbeat
    // paused above.
    if (program.existsAsFile() && updaterProcess.start (program, arguments))
        startTimer (pollPeriodMs);
    else
        showUpdateFailed();
}

//==============================================================================
void updateComponent::timerCallback()
{
    // The slider can be null when the layout has none; the percentage text then uses the parsed
    // number.
    auto* progress = findWidget<juce::Slider> ("progressSlider");
    const auto file = updater::progressFile();

    // Asked before the file is read: an updater that had ended by then has written all
    // it ever will.
    const auto updaterEnded = ! updaterProcess.isRunning();

    // Set by the previous tick that saw the bar at 100 and stretched the interval to 1500 ms; this
    // tick decides whether that 100 was followed by anything.
    if (hundredPercentSeen)
    {
        juce::Logger::outputDebugString ("specialbl");
        hundredPercentSeen = false;

        // Still at 100 % after the longer wait, with no result: the flash did not finish.
        const auto line = updater::interpretProgressLine (readLastLine (file));

        // A result line falls through to the normal handling below. For example, a last line of
        // "100" on both ticks fails here, while "success 1" succeeds below.
        if (! line.isResult() && line.percent == 100)
        {
            finishWithFailure();
            juce::Logger::outputDebugString ("stoptimer");
            return;
        }
    }

    juce::String lastLine;

    // With no file yet, the updater has written nothing, and the tick only checks whether the
    // updater has ended.
    if (file.existsAsFile())
    {
        lastLine = readLastLine (file);
        const auto line = updater::interpretProgressLine (lastLine);
        juce::Logger::outputDebugString (juce::String (lastLine.getIntValue()));

        if (line.kind == updater::ProgressLine::Kind::failed)
        {
            finishWithFailure();
            return;
        }

        if (line.kind == updater::ProgressLine::Kind::succeeded)
        {
            // Deleted before the success screen, so the next run cannot take this result for its
            // own.
            file.deleteFile();
            setProgress (100.0, juce::sendNotificationAsync);
            showUpdateSucceeded();
            stopTimer();
            return;
        }

        juce::Logger::outputDebugString (lastLine);
        setProgress (line.percent, juce::dontSendNotification);

        // The label shows the bar's rounded value so the two agree; a line "57%" reads 57, and the
        // label shows "57%".
        const auto shown = progress != nullptr ? juce::roundToInt (progress->getValue()) : line.percent;
        resultLabel.setText (juce::String (shown) + "%", juce::dontSendNotification);
        resultLabel.setFont (getChineseTypeface().withHeight (14.0f));
        // Moved up from the resized() default and narrowed to fit a short percentage.
        resultLabel.setBounds (120, 121, 40, 16);
        resultLabel.setVisible (true);
    }

    // An updater that has ended without a result will not write one any more.
    if (updaterEnded)
    {
        // An updater that wrote no file, or whose last line is still a percentage, ends here.
        finishWithFailure();
        return;
    }

    if (progress != nullptr && progress->getValue() == 100.0)
    {
        juce::Logger::outputDebugString (lastLine);
        // Restarting at 1500 ms gives the updater one longer wait; the next tick checks the line
        // through hundredPercentSeen.
        startTimer (hundredPercentPeriodMs);
        hundredPercentSeen = true;
    }
}

void updateComponent::finishWithFailure()
{
    // The file is deleted first so that a stale "success -1" cannot end the next run; then the bar
    // returns to 0, the failure screen shows and polling stops.
    updater::progressFile().deleteFile();
    setProgress (0.0, juce::sendNotificationAsync);
    showUpdateFailed();
    stopTimer();
}

juce::String updateComponent::readLastLine (const juce::File& file)
{
    // A static wrapper over updater::readLastLine.
    return updater::readLastLine (file);
}

//==============================================================================
void updateComponent::showUpdateFailed()
{
    // The heartbeat is resumed, then the updater ended; terminate does nothing when no run was
    // started, as when startUpdate could not launch one.
    resumeHeartbeat();
    updaterProcess.terminate();

    // retryAllowed is set by the window; without it, the inactive retry button shows.
    showOnlyButton (retryAllowed ? "updatebtn_again" : "updatebtn_again_no");
    showResultScreen (english ? failedEnglish : failedChinese,
                      juce::ImageCache::getFromMemory (ResourceStore::alertcircle1x_png, ResourceStore::alertcircle1x_pngSize),
                      english ? getLatinTypeface() : getChineseTypeface(),
                      resultIcon, resultLabel, detailLabel);

    // updateStarted stays true after a failure, while success clears it.
    updateSucceeded = false;
    updating = false;
}

void updateComponent::showUpdateSucceeded()
{
    resumeHeartbeat();
    updaterProcess.terminate();

    showOnlyButton ("updatebtn_no");
    showResultScreen (english ? succeededEnglish : succeededChinese,
                      juce::ImageCache::getFromMemory (ResourceStore::checkcontained1x_png, ResourceStore::checkcontained1x_pngSize),
                      english ? getLatinTypeface() : getChineseTypeface(),
                      resultIcon, resultLabel, detailLabel);

    updateSucceeded = true;
    // After success the device is taken to be current, so a later refreshVersionInfo shows "Latest
    // version" and the inactive upgrade button.
    newerVersionAvailable = false;
    updating = false;
    updateStarted = false;
}

void updateComponent::resetUpdate()
{
    // A poll left running would outlive the run it follows.
    stopTimer();
    // Cleared so a later run does not begin with a pending 100 % check.
    hundredPercentSeen = false;

    // The updater is ended before the heartbeat resumes contact with the device.
    updaterProcess.terminate();
    resumeHeartbeat();

    updating = false;
    updateStarted = false;
    updateSucceeded = false;

    resultLabel.setVisible (false);
    detailLabel.setVisible (false);
    resultIcon.setVisible (false);

    setProgress (0.0, juce::sendNotificationAsync);
    updater::progressFile().deleteFile();
}

//==============================================================================
void updateComponent::applyButtonTexts (bool inEnglish)
{
    // The upgrade pair and the retry pair share texts, so the button in view reads the same
    // whichever one of a pair shows.
    const struct { const char* id; const char* english; const char* chinese; } texts[] = {
        { "updatebtn_repare",   "Upgrade",      "立即升级" },
        { "updatebtn_again",    "Re-Upgrade",   "再次升级" },
        { "updatebtn_again_no", "Re-Upgrade",   "再次升级" },
        { "updatebtn_ing",      "upgrading...", "正在升级中..." },
        { "updatebtn_no",       "Upgrade",      "立即升级" },
    };

    // Buttons missing from the layout are skipped.
    for (const auto& t : texts)
        if (auto* button = findWidget<juce::Button> (t.id))
            button->setButtonText (utf8 (inEnglish ? t.english : t.chinese));
}

void updateComponent::applyEnglishTexts()
{
    const auto& latin = getLatinTypeface();

    applyButtonTexts (true);

    if (auto* tip = findWidget<juce::Label> ("tipText"))
    {
        tip->setText ("Tip: Do not unplug or exit the software\nduring the upgrade process", juce::dontSendNotification);
        tip->setJustificationType (juce::Justification::topLeft);
        tip->setColour (juce::Label::textColourId, tipColour);
        tip->setFont (latin.withHeight (16.0f));
    }

    if (auto* caption = findWidget<juce::Label> ("checkMcu"))
    {
        // This caption's wording and 16 px height differ from refreshVersionInfo's, so whichever
        // of the two ran last decides how it looks.
        caption->setText (newerVersionAvailable ? "New version :" : "latest version :", juce::dontSendNotification);
        caption->setFont (latin.withHeight (16.0f));
    }

    // A percentage stays what it is; only a result line changes language.
    if (resultLabel.isVisible() && ! updating)
    {
        // Only the first result line is rewritten here; detailLabel keeps its text.
        resultLabel.setText (updateSucceeded ? "update success!" : "update lose!", juce::dontSendNotification);
        resultLabel.setFont (latin.withHeight (14.0f));
    }
}

void updateComponent::applyChineseTexts()
{
    const auto& cjk = getChineseTypeface();

    applyButtonTexts (false);

    if (auto* tip = findWidget<juce::Label> ("tipText"))
    {
        // At the English tip's 16 px, or with a break after "等", the Chinese tip needs three
        // lines, and the 33-pixel cell shows two: it takes the layout's own 14 px and wraps
        // where the width ends, so both lines fit.
        tip->setText (utf8 ("tip：升级过程中请勿进行拔插、退出软件等操作"), juce::dontSendNotification);
        tip->setColour (juce::Label::textColourId, tipColour);
        tip->setFont (cjk.withHeight (14.0f));
    }

    // The Latin font has no Chinese characters: Chinese captions take the CJK font.
    if (auto* caption = findWidget<juce::Label> ("checkMcu"))
    {
        caption->setText (utf8 (newerVersionAvailable ? "发现最新版本：" : "当前为最新版本："), juce::dontSendNotification);
        caption->setFont (cjk.withHeight (16.0f));
    }

    // Same rule as in the English step: a percentage in progress is left as it is.
    if (resultLabel.isVisible() && ! updating)
    {
        resultLabel.setText (utf8 (updateSucceeded ? "升级成功！" : "升级失败！"), juce::dontSendNotification);
        resultLabel.setFont (cjk.withHeight (14.0f));
    }
}

//==============================================================================
bool updateComponent::compareVersions (juce::String aMajor, juce::String aMinor, juce::String aPatch,
                                       juce::String bMajor, juce::String bMinor, juce::String bPatch)
{
    // The parts are decimal texts; firmware::compareVersions supplies both the flag and the
    // version to show, kept here for refreshVersionInfo and getShownVersion.
    const auto result = firmware::compareVersions ({ aMajor, aMinor, aPatch }, { bMajor, bMinor, bPatch });

    newerVersionAvailable = result.newer;
    shownVersionMajor = result.shown.major;
    shownVersionMinor = result.shown.minor;
    shownVersionPatch = result.shown.patch;
    return result.newer;
}

juce::String updateComponent::getShownVersion() const
{
    return getShownVersionParts().toString();
}

firmware::Version updateComponent::getShownVersionParts() const
{
    return { shownVersionMajor, shownVersionMinor, shownVersionPatch };
}

juce::String updateComponent::getShownButtonId() const
{
    // Returns the first visible id in buttonIds order; after showOnlyButton, at most one is
    // visible.
    for (auto* id : buttonIds)
        if (auto* button = findWidget<juce::Component> (id); button != nullptr && button->isVisible())
            return id;

    return {};
}

juce::String updateComponent::getResultText() const
{
    // A hidden label reads as empty, so callers see only what the panel shows.
    return resultLabel.isVisible() ? resultLabel.getText() : juce::String();
}

juce::String updateComponent::getDetailText() const
{
    return detailLabel.isVisible() ? detailLabel.getText() : juce::String();
}

//==============================================================================
void updateComponent::showOnlyButton (const char* buttonId)
{
    // Compared as text, not by pointer, because the caller's literal may be a different copy; e.g.
    // "updatebtn_ing" hides the other four.
    for (auto* id : buttonIds)
        if (auto* button = findWidget<juce::Component> (id))
            button->setVisible (juce::String (id) == buttonId);
}

void updateComponent::setProgress (double value, juce::NotificationType notification)
{
    // Does nothing when the layout has no slider.
    if (auto* progress = findWidget<juce::Slider> ("progressSlider"))
        progress->setValue (value, notification);
}

void updateComponent::resumeHeartbeat()
{
    // The counterpart of pauseHeartbeat in startUpdate.
    if (auto* panel = findControlPanel())
        panel->startHeartbeat();
}

MainComponent* updateComponent::findControlPanel() const
{
    // getMainComponent is tried first; the window lookup below is the fallback.
    if (auto* panel = getMainComponent())
        return panel;

    // Outside the running program (a window made by a test), the window the panel sits
    // on holds the control panel as its content.
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        return dynamic_cast<MainComponent*> (window->getContentComponent());

    // Neither lookup found a control panel, so heartbeat steps are skipped.
    return nullptr;
}
