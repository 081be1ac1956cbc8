// A test window holding the program's two stored layouts built with the real items and
// the program's artwork: the control panel's gain slider and scale (573 x 398, under
// the main window's 62-pixel title area, on the window background) and the update panel
// (274 x 264, on its own background).
//
//   layout_items_preview                       shows the window until it is closed
//   layout_items_preview --snapshot FILE.png   also writes the window's content and quits
//   layout_items_preview --quit-after MS       quits after that many milliseconds
//   --gain N, --progress N                      the slider values shown (default 40, 57)
//   --button ID                                 the one update button shown (default
//                                               updatebtn_repare; "all" shows all five)
//   --stored-font                               the stored CJK font as the default font

#include "ItemTestSupport.h"

#include "resources/StoredFonts.h"

namespace tavrin::test
{
namespace
{

juce::String argumentAfter (const juce::StringArray& arguments, const juce::String& name, const juce::String& fallback)
{
    const auto index = arguments.indexOf (name);
    return index >= 0 && index + 1 < arguments.size() ? arguments[index + 1] : fallback;
}

/** One stored layout in a panel of its own size, painted over a stored picture. */
class LayoutPanel  : public juce::Component
{
public:
    LayoutPanel (const char* resourceName, int width, int height,
                 const juce::String& backgroundName)
        : background (loadEmbeddedImage (backgroundName))
    {
        setSize (width, height);
        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();

        for (const auto* trigger : { "gain_change", "beginUpdate", "againUpdate" })
            state.setTriggerAction (trigger, [name = juce::String (trigger)] { DBG ("trigger " << name); });

        state.loadGuiXml (storedLayoutText (resourceName).toRawUTF8());
        builder.buildUnderParent (*this);
    }

    void paint (juce::Graphics& g) override
    {
        if (background.isValid())
            g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    void resized() override     { builder.layoutToParent(); }

    GuiState state;
    GuiBuilder builder { state };

private:
    juce::Image background;
};

class PreviewContent  : public juce::Component
{
public:
    explicit PreviewContent (const juce::StringArray& arguments)
        : controlPanel ("panel_xml", 573, 398, {}),
          updatePanel ("update_xml", 274, 264, "updatecom_png"),
          windowBackground (loadEmbeddedImage ("background3x_png"))
    {
        addAndMakeVisible (controlPanel);
        addAndMakeVisible (updatePanel);
        setSize (margin + 573 + margin + 274 + margin, margin + titleHeight + 398 + margin);

        if (auto* gain = controlPanel.builder.findWidgetById<juce::Slider> ("slider_gain"))
            gain->setValue (argumentAfter (arguments, "--gain", "40").getDoubleValue(), juce::dontSendNotification);

        if (auto* progress = updatePanel.builder.findWidgetById<juce::Slider> ("progressSlider"))
            progress->setValue (argumentAfter (arguments, "--progress", "57").getDoubleValue(), juce::dontSendNotification);

        // The update panel shows one of its five stacked buttons at a time.
        const auto shown = argumentAfter (arguments, "--button", "updatebtn_repare");

        for (const auto* id : { "updatebtn_repare", "updatebtn_again", "updatebtn_again_no", "updatebtn_no", "updatebtn_ing" })
            if (auto* button = updatePanel.builder.findWidgetById (id))
                button->setVisible (shown == "all" || shown == id);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff202228));

        // The main window's background under its title area and the control panel.
        const auto window = juce::Rectangle<int> (margin, margin, 573, titleHeight + 398);

        if (windowBackground.isValid())
            g.drawImage (windowBackground, window.toFloat(), juce::RectanglePlacement::stretchToFit);

        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.setFont (13.0f);
        g.drawText ("control panel layout (panel_xml), 573 x 398", window.getX() + 8, window.getY() + 8, 400, 20,
                    juce::Justification::centredLeft);
        g.drawText ("update panel layout (update_xml), 274 x 264", updatePanel.getX(), updatePanel.getBottom() + 6,
                    400, 20, juce::Justification::centredLeft);
    }

    void resized() override
    {
        controlPanel.setTopLeftPosition (margin, margin + titleHeight);
        updatePanel.setTopLeftPosition (margin + 573 + margin, margin);
    }

private:
    static constexpr int margin = 16, titleHeight = 62;

    LayoutPanel controlPanel, updatePanel;
    juce::Image windowBackground;
};

class PreviewWindow  : public juce::DocumentWindow
{
public:
    explicit PreviewWindow (const juce::StringArray& arguments)
        : juce::DocumentWindow ("Layout items", juce::Colour (0xff202228), juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (false);
        setContentOwned (new PreviewContent (arguments), true);
        setTopLeftPosition (20, 20);
        setVisible (true);
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
};

class PreviewApplication  : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override       { return "layout_items_preview"; }
    const juce::String getApplicationVersion() override    { return "1"; }
    bool moreThanOneInstanceAllowed() override             { return true; }

    void initialise (const juce::String&) override
    {
        setResourceProvider (&StoredResources::get());

        const auto arguments = getCommandLineParameterArray();

        // Chinese texts drawn in the default font need a typeface with CJK glyphs, which
        // the system's default may lack: "--stored-font" makes the program's stored CJK
        // font the default.
        if (arguments.contains ("--stored-font"))
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (
                StoredFonts::getChineseTypeface<StoredFonts::FontUser::updatePanel>().getTypefacePtr());

        window = std::make_unique<PreviewWindow> (arguments);

        if (const auto snapshot = argumentAfter (arguments, "--snapshot", {}); snapshot.isNotEmpty())
        {
            auto* content = window->getContentComponent();
            const auto image = content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
            juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (snapshot));
            file.deleteFile();

            if (juce::FileOutputStream out (file); out.openedOk())
                juce::PNGImageFormat().writeImageToStream (image, out);

            std::cout << "wrote " << file.getFullPathName() << std::endl;
            quit();
            return;
        }

        if (const auto ms = argumentAfter (arguments, "--quit-after", {}).getIntValue(); ms > 0)
            juce::Timer::callAfterDelay (ms, [] { juce::JUCEApplication::quit(); });
    }

    void shutdown() override
    {
        window.reset();
        setResourceProvider (nullptr);
    }

private:
    std::unique_ptr<PreviewWindow> window;
};

} // namespace
} // namespace tavrin::test

START_JUCE_APPLICATION (tavrin::test::PreviewApplication)
