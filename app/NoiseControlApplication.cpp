#include "app/NoiseControlApplication.h"

#include "app/MainWindow.h"
#include "app/RepaintWithoutDisplaySync.h"
#include "app/UpdaterPackage.h"
#include "platform/Platform.h"
#include "resources/ResourceStore.h"
#include "resources/StoredFonts.h"
#include "update/FirmwareImage.h"
#include "update/UpdaterRun.h"

#include <iostream>

//==============================================================================
NoiseControlApplication::NoiseControlApplication() = default;

NoiseControlApplication::~NoiseControlApplication()
{
    repaintFallback = nullptr;
    mainWindow = nullptr;
}

const juce::String NoiseControlApplication::getApplicationName()     { return "ZRV51 Noise Cancellation Tool"; }
const juce::String NoiseControlApplication::getApplicationVersion()  { return "1.0.3"; }
bool NoiseControlApplication::moreThanOneInstanceAllowed()           { return false; }

//==============================================================================
void NoiseControlApplication::initialise (const juce::String&)
{
    // Without a display there is nothing to show the window on, and building it would
    // fail: say so and end with an error status. Asking for the displays also makes the
    // framework connect to the window system.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        std::cerr << getApplicationName() << ": cannot open " << platform::describeDisplay()
                  << "; the program needs a graphical desktop.\n" << std::flush;
        setApplicationReturnValue (1);
        quit();
        return;
    }

    // A logout, a closed terminal or Ctrl+C ends the program the way its close button
    // does: the window's destructor writes the settings, deletes the image and ends the
    // updater.
    platform::callOnTerminationRequest ([]
    {
        if (auto* app = juce::JUCEApplicationBase::getInstance())
            app->systemRequestedQuit();
    });

    // A display that goes away takes the window with it: what can still be done without
    // it is done, then the program ends.
    platform::callOnDisplayLost ([this]
    {
        std::cerr << getApplicationName() << ": lost the connection to " << platform::describeDisplay()
                  << "; ending.\n" << std::flush;

        if (mainWindow != nullptr)
            mainWindow->finishWithoutDisplay();
    });

    removeLeftoversOfEarlierRun();
    prepareUpdaterFolder (getUpdaterFolder());

    setDefaultSansSerifTypeface();

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
    mainWindow->setOpaque (false);
    repaintFallback = std::make_unique<RepaintWithoutDisplaySync> (*mainWindow);
}

void NoiseControlApplication::shutdown()
{
    repaintFallback = nullptr;
    mainWindow = nullptr;
}

void NoiseControlApplication::anotherInstanceStarted (const juce::String&)
{
    // The second start's command line means nothing to this program.
}

void NoiseControlApplication::systemRequestedQuit()
{
    quit();
}

//==============================================================================
void NoiseControlApplication::setDefaultSansSerifTypeface()
{
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();

    // "SimHei" is a CJK font that also carries Latin letters, so every text of the program,
    // in either language, can use the default font. Where it is not installed (it comes
    // with Windows; Linux systems lack it) a typeface name with no font behind it would make
    // every default-font text draw as nothing, and the system's own default usually has no
    // CJK glyphs: the stored CJK font, which carries ASCII as well, takes its place.
    if (juce::Font::findAllTypefaceNames().contains (defaultSansSerifTypefaceName))
        look.setDefaultSansSerifTypefaceName (defaultSansSerifTypefaceName);
    else
        look.setDefaultSansSerifTypeface (StoredFonts::getChineseTypeface<StoredFonts::FontUser::mainWindow>()
                                              .getTypefacePtr());
}

void NoiseControlApplication::removeLeftoversOfEarlierRun()
{
    // A run that was killed could not clean up after itself (its updater was ended with
    // it): its firmware image, a partial download and the updater's progress file would
    // otherwise lie about this run.
    firmware::deleteLeftoverImageFiles();

    const auto progress = updater::progressFile();

    if (progress.existsAsFile())
        progress.deleteFile();
}

juce::File NoiseControlApplication::getUpdaterFolder()
{
    return platform::executableFolder().getChildFile ("ZRV51");
}

void NoiseControlApplication::prepareUpdaterFolder (const juce::File& updaterFolder)
{
    if (updaterFolder.isDirectory())
    {
        // Remove "pack" only as a single entry: a plain file (which would block the
        // archive's folder) or an empty folder goes, a folder with content stays and is
        // overwritten entry by entry.
        const auto pack = updaterFolder.getChildFile ("pack");

        if (pack.exists() || pack.isSymbolicLink())
            pack.deleteFile();
    }
    else if (! updaterFolder.createDirectory())
    {
        juce::Logger::writeToLog ("Updater package: cannot create " + updaterFolder.getFullPathName());
    }

    unpackUpdaterPackage (updaterFolder);
}

void NoiseControlApplication::unpackUpdaterPackage (const juce::File& targetFolder)
{
    const auto result = UpdaterPackage::unpack (ResourceStore::pack_zip, (size_t) ResourceStore::pack_zipSize, targetFolder);

    if (result.failed())
        juce::Logger::writeToLog ("Updater package: could not unpack into " + targetFolder.getFullPathName()
                                    + ": " + result.getErrorMessage());

    // Gives the file system a moment before the updater may be launched from the folder.
    platform::sleepMilliseconds (200);
}

//==============================================================================
MainComponent* getMainComponent()
{
    auto* app = dynamic_cast<NoiseControlApplication*> (juce::JUCEApplication::getInstance());

    if (app == nullptr)
        return nullptr;

    auto* window = app->getMainWindow();
    return window != nullptr ? window->getMainComponent() : nullptr;
}
