#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/EmboldenedLabelLook.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "update/FirmwareVersion.h"
#include "update/UpdaterRun.h"

class MainComponent;

//==============================================================================
/**
    The firmware-update panel (274 x 264) that the main window shows over its content.

    It shows the product name and a firmware version with a caption that says whether the
    downloaded image is newer than the device's firmware, and exactly one of five stacked
    buttons: the active upgrade button ("updatebtn_repare", when the image is newer), the
    active retry button ("updatebtn_again", after a failure while linked), or one of three
    inactive ones ("updatebtn_no", "updatebtn_again_no", "updatebtn_ing"). Labels, buttons
    and the progress bar come from the stored layout "update_xml", built by the panel's own
    layout-engine instance; the result icon and the two result lines are made here.

    An upgrade runs in the separate updater program: startUpdate pauses the device link's
    heartbeat, deletes a progress file left over from an earlier run, and starts the
    updater with the stored image's path as its one argument. A timer then follows the
    progress file every 500 ms (every 1500 ms once it reads 100 %) and ends on the success
    or the failure screen, which resume the heartbeat and delete the progress file. A run
    that cannot be started, that ends without writing a result, or that stays at 100 % for
    1500 ms ends on the failure screen. Closing the panel (resetUpdate) or the program
    ends a run that is still going.

    The window's steps read and write the flags below: retryAllowed while linked, the
    result of the last version comparison (compareVersions), the language (english).

    Message thread only.

    @see NoiseControlApplication::MainWindow, updater::UpdaterProcess
*/
class updateComponent  : public juce::Component,
                         private juce::Timer
{
public:
    //==============================================================================
    /** Builds the layout; nothing is shown until refreshVersionInfo. */
    updateComponent();

    /** Ends a run of the updater that is still going. */
    ~updateComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** Shows the product name, the version and the caption, and the upgrade button that
        fits: active when the image is newer, inactive otherwise. Hides the result. */
    void refreshVersionInfo();

    /** The action of "updatebtn_repare" and "updatebtn_again": starts the updater. */
    void startUpdate();

    /** The failure screen: icon, two lines, and the retry button (active while
        linked). Ends the updater and resumes the heartbeat. */
    void showUpdateFailed();

    /** The success screen: icon, the lines, the inactive upgrade button. Ends the
        updater if it still runs and resumes the heartbeat. */
    void showUpdateSucceeded();

    /** Ends any update state: the updater, the result, the progress; resumes the
        heartbeat and deletes the progress file. */
    void resetUpdate();

    /** Texts of the language step (after the window set english). */
    void applyEnglishTexts();
    void applyChineseTexts();

    //==============================================================================
    /** Compares version a with version b (major, minor, patch as decimal texts) and keeps
        the result: whether a is newer, and the version to show (a when newer, else b).
        Returns whether a is newer. */
    bool compareVersions (juce::String aMajor, juce::String aMinor, juce::String aPatch,
                          juce::String bMajor, juce::String bMinor, juce::String bPatch);

    /** The last non-empty line of a text file, or empty text. */
    static juce::String readLastLine (const juce::File& file);

    //==============================================================================
    bool isEnglish() const noexcept                      { return english; }
    void setEnglish (bool shouldBeEnglish) noexcept      { english = shouldBeEnglish; }
    bool didUpdateSucceed() const noexcept               { return updateSucceeded; }
    bool isNewerVersionAvailable() const noexcept        { return newerVersionAvailable; }
    bool isUpdating() const noexcept                     { return updating; }
    bool wasUpdateStarted() const noexcept               { return updateStarted; }
    void setRetryAllowed (bool allowed) noexcept         { retryAllowed = allowed; }
    bool isRetryAllowed() const noexcept                 { return retryAllowed; }

    /** Clears updateStarted; returns false. */
    bool clearUpdateStarted() noexcept                   { updateStarted = false; return false; }

    /** The version the panel shows, "major.minor.patch", and its three parts. */
    juce::String getShownVersion() const;
    firmware::Version getShownVersionParts() const;

    /** Whether the updater started by the last startUpdate is still running. */
    bool isUpdaterRunning() const                        { return updaterProcess.isRunning(); }

    /** The program is ending: an updater that still runs is ended, and its progress file
        goes with it, so that no later run can take it for its own. Touches no window. */
    void endUpdater();

    /** A widget of the layout by id, as the class the caller expects, or null. */
    template <typename WidgetType>
    WidgetType* findWidget (const juce::String& id) const
    {
        return layoutBuilder.findWidgetById<WidgetType> (id);
    }

    /** The id of the one update button that shows, or empty text. */
    juce::String getShownButtonId() const;

    /** The first and the second result line, empty while hidden. */
    juce::String getResultText() const;
    juce::String getDetailText() const;

private:
    //==============================================================================
    void timerCallback() override;

    void showOnlyButton (const char* buttonId);
    void applyButtonTexts (bool inEnglish);
    void finishWithFailure();
    void setProgress (double value, juce::NotificationType);
    void resumeHeartbeat();
    MainComponent* findControlPanel() const;

    //==============================================================================
    EmboldenedLabelLook productNameLook;   // outlives the layout's label that uses it

    tavrin::GuiState layoutState;
    tavrin::GuiBuilder layoutBuilder { layoutState };

    juce::Label resultLabel, detailLabel;

    juce::String shownVersionMajor, shownVersionMinor, shownVersionPatch;

    updater::UpdaterProcess updaterProcess;

    juce::ImageComponent resultIcon;

    bool english = true;
    bool updateSucceeded = false;
    bool newerVersionAvailable = false;
    bool updating = false;
    bool updateStarted = false;
    bool retryAllowed = false;
    bool hundredPercentSeen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (updateComponent)
};
