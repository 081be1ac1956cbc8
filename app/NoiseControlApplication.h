#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MainComponent;
class RepaintWithoutDisplaySync;

/**
    The program's application object: name "ZRV51 Noise Cancellation Tool", version
    "1.0.3", one running instance.

    At start-up it checks that there is a display (without one it says so on standard
    error and ends with status 1), removes what a killed run left behind, rewrites the
    updater folder "ZRV51" next to the executable from the archive stored in the
    program, sets the default sans-serif typeface name and creates the main window, which
    it owns until shutdown. Requests to end the process (a logout, a closed terminal,
    Ctrl+C) end it as the window's close button does; a lost display ends it after the
    settings, the image and the updater were dealt with. A second start of the program
    hands its command line to this instance, which ignores it, and exits.

    @see getMainComponent, UpdaterPackage
*/
class NoiseControlApplication  : public juce::JUCEApplication
{
public:
    class MainWindow;
    class TransparentButtonLookAndFeel;
    class CustomPopupbox;
    class CustomtextButtonLookAndFeel;
    class CustomtextButtonLookAndFeel_V1;
    class PopupComponent;

    //==============================================================================
    NoiseControlApplication();
    ~NoiseControlApplication() override;

    //==============================================================================
    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    //==============================================================================
    /** The main window, or null before initialise and after shutdown. */
    MainWindow* getMainWindow() const noexcept       { return mainWindow.get(); }

    /** The default sans-serif typeface the program asks for. */
    static constexpr const char* defaultSansSerifTypefaceName = "SimHei";

    /** Makes defaultSansSerifTypefaceName the default look-and-feel's sans-serif typeface
        when that font is installed, and the stored CJK font otherwise. */
    static void setDefaultSansSerifTypeface();

    /** Deletes what a killed run may have left in the roaming application-data folder:
        the firmware image, a partial download of it and the updater's progress file.
        Only the one running instance gets here, so nothing of a live run is touched. */
    static void removeLeftoversOfEarlierRun();

    /** The updater folder: "ZRV51" next to the running executable. */
    static juce::File getUpdaterFolder();

    /** Makes the updater folder ready and unpacks the stored updater archive into it,
        overwriting: an entry "pack" that is a plain file or an empty folder is removed
        first, a missing folder is created. Failures are logged; start-up goes on. */
    static void prepareUpdaterFolder (const juce::File& updaterFolder);

    /** Unpacks the stored archive "pack_zip" into the target folder (overwriting), logs
        a failure, then pauses 200 ms before the archive is released. */
    static void unpackUpdaterPackage (const juce::File& targetFolder);

private:
    //==============================================================================
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<RepaintWithoutDisplaySync> repaintFallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoiseControlApplication)
};

//==============================================================================
/** The control panel of the running program, for code that holds no pointer to it (the
    device callbacks, the update panel): null when the running application is not a
    NoiseControlApplication, before its main window exists, after it is gone, and while the
    window's content is not the control panel. Message thread only.
*/
MainComponent* getMainComponent();
