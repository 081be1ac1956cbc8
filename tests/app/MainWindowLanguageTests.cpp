#include "MainWindowTestFixture.h"

#include "app/ControlPanelFonts.h"
#include "app/MainWindowFonts.h"
#include "platform/Platform.h"

namespace
{
    juce::String utf8 (const char* text)   { return juce::String::fromUTF8 (text); }

    bool usesTypeface (const juce::Font& font, const juce::Font& stored)
    {
        return font.getTypefacePtr() == stored.getTypefacePtr();
    }
}

class MainWindowLanguageTest  : public MainWindowTest
{
protected:
    juce::Component& panelChild (const char* id)
    {
        auto* c = window->getMainComponent()->findChildWithID (id);
        jassert (c != nullptr);
        return *c;
    }

    juce::String panelLabel (const char* id)   { return dynamic_cast<juce::Label&> (panelChild (id)).getText(); }

    /** The test sends its own mouse events: the real pointer is moved off the window so
        that the drop-down's overlay, once shown, is not entered by it as well. */
    void movePointerAway()
    {
        const auto away = window->getScreenBounds().getBottomRight() + juce::Point<int> (40, 40);
        juce::Desktop::setMousePosition (away);

        // Each time a component shows or hides, the framework sends a move to where the
        // pointer was last seen in one of this process's windows, which can be a point
        // inside this window left from an earlier test (with the pointer away already the
        // server sends nothing new), and would open or close the drop-down by itself. The
        // window is told of the pointer where it now is, as the server would tell it.
        if (auto* peer = window->getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal (away.toFloat()), {},
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());

        // A busy machine hands the window the pointer's leaving late: wait until the
        // window has taken it, so that it cannot close or reopen the drop-down later.
        runUntil ([this]
        {
            auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
            return under == nullptr || (under != window && ! window->isParentOf (under));
        });
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    /** Hovers the language button, then the entry, and clicks the highlight there. */
    void chooseWithTheMouse (const char* entryId, juce::Rectangle<int> expectedHighlight)
    {
        movePointerAway();
        window->mouseEnter (AppTestSupport::mouseEventOn (child ("languageButton")));
        ASSERT_TRUE (child ("languageMenuBox").isVisible());
        ASSERT_TRUE (child ("chineseEntryLabel").isVisible());
        ASSERT_TRUE (child ("englishEntryLabel").isVisible());
        ASSERT_TRUE (child ("menuDismissOverlay").isVisible());

        auto& entry = child<juce::Label> (entryId);
        window->mouseEnter (AppTestSupport::mouseEventOn (entry));
        EXPECT_EQ (entry.findColour (juce::Label::textColourId), juce::Colour (0xFFFFFFFF));

        auto& highlight = child<juce::Button> ("languageHighlight");
        ASSERT_TRUE (highlight.isVisible());
        EXPECT_EQ (highlight.getBounds(), expectedHighlight);

        highlight.triggerClick();
        runUntil ([this] { return ! child ("languageMenuBox").isVisible(); }, 1000);
    }

    void expectClosedMenu()
    {
        for (auto* id : { "languageMenuBox", "chineseEntryLabel", "englishEntryLabel", "menuDismissOverlay",
                          "languageHighlight" })
            EXPECT_FALSE (child (id).isVisible()) << id;
    }
};

TEST_F (MainWindowLanguageTest, ChoosingALanguageSwitchesEveryTextAndFontAtOnce)
{
    start (true);
    ASSERT_TRUE (runUntil ([this] { return statusText() == "Linked"; }, 6000));

    chooseWithTheMouse ("chineseEntryLabel", { 366, 47, 82, 24 });
    expectClosedMenu();
    EXPECT_FALSE (window->isLanguageEnglish());

    // The window.
    EXPECT_EQ (statusText(), utf8 ("已连接"));
    EXPECT_TRUE (usesTypeface (child<juce::Label> ("statusLabel").getFont(), MainWindowFonts::getChineseTypeface()));
    auto& caption = child<juce::Label> ("factoryResetLabel");
    EXPECT_EQ (caption.getText(), utf8 ("恢复默认"));
    EXPECT_EQ (caption.getBounds(), juce::Rectangle<int> (486, 86, 52, 17));
    EXPECT_TRUE (usesTypeface (caption.getFont(), MainWindowFonts::getChineseTypeface()));
    EXPECT_EQ (child ("restoreDefaultButton").getBounds(), juce::Rectangle<int> (457, 81, 92, 28));
    EXPECT_EQ (child ("resetIcon").getBounds(), juce::Rectangle<int> (466, 88, 14, 14));
    EXPECT_EQ (NoiseControlApplication::TransparentButtonLookAndFeel::captionFor (false), utf8 ("简体中文"));

    // The control panel, including its bold title in the stored CJK typeface.
    EXPECT_EQ (panelLabel ("titleLabel"), utf8 ("降噪"));
    EXPECT_TRUE (usesTypeface (dynamic_cast<juce::Label&> (panelChild ("titleLabel")).getFont(),
                               ControlPanelFonts::getChineseTypeface()));
    EXPECT_EQ (panelLabel ("onLabel"), utf8 ("开"));
    EXPECT_EQ (panelLabel ("offLabel"), utf8 ("关"));
    EXPECT_EQ (dynamic_cast<juce::Button&> (panelChild ("monitorToggle")).getButtonText(), utf8 ("监听开关"));
    EXPECT_EQ (panelChild ("monitorToggle").getBounds(), juce::Rectangle<int> (40, 22, 90, 20));
    EXPECT_EQ (panelChild ("enhancementToggle").getBounds(), juce::Rectangle<int> (150, 22, 90, 20));

    chooseWithTheMouse ("englishEntryLabel", { 366, 74, 82, 24 });
    expectClosedMenu();
    EXPECT_TRUE (window->isLanguageEnglish());
    EXPECT_EQ (statusText(), "Linked");
    EXPECT_TRUE (usesTypeface (child<juce::Label> ("statusLabel").getFont(), MainWindowFonts::getLatinTypeface()));
    EXPECT_EQ (child<juce::Label> ("factoryResetLabel").getText(), "Factory Reset");
    EXPECT_EQ (child ("restoreDefaultButton").getBounds(), juce::Rectangle<int> (430, 81, 119, 28));
    EXPECT_EQ (child ("resetIcon").getBounds(), juce::Rectangle<int> (440, 88, 14, 14));
    EXPECT_EQ (panelLabel ("titleLabel"), "Noise Cancelling");
    EXPECT_TRUE (usesTypeface (dynamic_cast<juce::Label&> (panelChild ("titleLabel")).getFont(),
                               ControlPanelFonts::getLatinTypeface()));
    EXPECT_EQ (panelChild ("enhancementToggle").getBounds(), juce::Rectangle<int> (200, 22, 160, 20));
}

TEST_F (MainWindowLanguageTest, TheDropDownOpensOnHoverAndClosesWhenThePointerLeavesIt)
{
    start (false);
    movePointerAway();

    for (auto* opener : { "languageIcon", "languageArrow", "languageButton" })
    {
        window->mouseEnter (AppTestSupport::mouseEventOn (child (opener)));
        EXPECT_TRUE (child ("languageMenuBox").isVisible()) << opener;

        // Hovering an entry shows the highlight; leaving the highlight hides it again.
        auto& entry = child<juce::Label> ("englishEntryLabel");
        window->mouseEnter (AppTestSupport::mouseEventOn (entry));
        window->mouseExit (AppTestSupport::mouseEventOn (child ("languageHighlight")));
        EXPECT_FALSE (child ("languageHighlight").isVisible());
        EXPECT_EQ (entry.findColour (juce::Label::textColourId), juce::Colour (0xFF808080));

        // The transparent overlay around the drop-down closes it, language unchanged.
        window->mouseEnter (AppTestSupport::mouseEventOn (child ("menuDismissOverlay")));
        expectClosedMenu();
        EXPECT_TRUE (window->isLanguageEnglish());
        EXPECT_EQ (statusText(), "No Link");
    }
}

TEST_F (MainWindowLanguageTest, TheStoredLanguageIsUsedFromTheFirstFrameAndWrittenAtTheEnd)
{
    const auto settings = platform::roamingAppDataFolder().getChildFile ("ZRV51 Noise Cancellation Tool.settings");
    settings.getParentDirectory().createDirectory();
    ASSERT_TRUE (settings.replaceWithText ("<PROPERTIES><VALUE name=\"firstopen\" val=\"1\"/>"
                                           "<VALUE name=\"lan\" val=\"0\"/><VALUE name=\"onopen\" val=\"1\"/></PROPERTIES>"));

    start (false);
    EXPECT_FALSE (window->isLanguageEnglish());
    EXPECT_EQ (statusText(), utf8 ("未连接"));
    EXPECT_EQ (panelLabel ("titleLabel"), utf8 ("降噪"));

    app->shutdown();
    app.reset();

    const auto xml = juce::parseXMLIfTagMatches (settings, "PROPERTIES");
    ASSERT_NE (xml, nullptr);
    juce::StringArray written;
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        written.add (e->getStringAttribute ("name") + "=" + e->getStringAttribute ("val"));

    // onopen is read back and kept: nothing in this run closed an update panel.
    EXPECT_EQ (written, (juce::StringArray { "firstopen=1", "lan=0", "onopen=1" }));
    settings.deleteFile();
}
