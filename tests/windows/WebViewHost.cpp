// A layout holding a web view, built as the program builds its panels and shown in a
// window of its own. On Windows the item hosts the system's embedded web browser control.
// It prints what the layout's "WebBrowserComponent" became and what its widget holds,
// configures the item again (which navigates again), and ends with exit code 0 once the
// window has been closed (tests/windows/test_windows_program.py drives it).
//
//   web_view_host            shows the window until it is closed

#include "app/StoredLayoutResources.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiState.h"
#include "layout/items/WebBrowserItem.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <iostream>

namespace
{
    void say (const juce::String& line)
    {
        std::cout << line << std::endl;
    }

    /** The system's control inside the framework's browser, once it has made one. */
    const juce::ActiveXControlComponent* findSystemControl (const juce::Component& browser)
    {
        for (auto* child : browser.getChildren())
            if (auto* control = dynamic_cast<const juce::ActiveXControlComponent*> (child))
                return control;

        return nullptr;
    }

    //==============================================================================
    class HostWindow  : public juce::DocumentWindow
    {
    public:
        explicit HostWindow (const juce::String& layout)
            : juce::DocumentWindow ("Web view host", juce::Colours::darkgrey, juce::DocumentWindow::closeButton)
        {
            content.setSize (480, 320);
            builder.registerStandardLookAndFeels();
            builder.registerStandardFactories();
            state.loadGuiXml (layout.toRawUTF8());
            builder.buildUnderParent (content);

            setUsingNativeTitleBar (false);
            setContentNonOwned (&content, true);
            setTopLeftPosition (40, 40);
            setVisible (true);
        }

        ~HostWindow() override
        {
            clearContentComponent();
        }

        void closeButtonPressed() override
        {
            closed = true;
        }

        struct Content  : public juce::Component
        {
            explicit Content (tavrin::GuiBuilder& b) : builder (b) {}
            void resized() override     { builder.layoutToParent(); }

            tavrin::GuiBuilder& builder;
        };

        tavrin::GuiState state;
        tavrin::GuiBuilder builder { state };
        Content content { builder };
        bool closed = false;
    };

    bool deliverMessagesUntil (const std::function<bool()>& done, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! done())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        return true;
    }

    int run()
    {
        StoredLayoutResources::prepareLayoutEngine();

        const auto page = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("web-view-host", ".html", false);
        page.replaceWithText ("<html><body style='background:#2a6'>page</body></html>");

        HostWindow window ("<?xml version=\"1.0\" encoding=\"utf-8\"?><layout><View display=\"contents\">"
                           "<WebBrowserComponent id=\"web\" url=\"" + juce::URL (page).toString (false) + "\"/>"
                           "</View></layout>");

        auto* item = window.builder.findItemById ("web");
        say (juce::String ("item: ") + (item == nullptr ? "none"
                                        : dynamic_cast<tavrin::WebBrowserItem*> (item) != nullptr ? "tavrin::WebBrowserItem"
                                        : "another class"));

        // The browser shows once its window is on the screen, with the system's control in it.
        juce::WebBrowserComponent* browser = nullptr;

        const auto browserShows = [&]
        {
            browser = item != nullptr ? dynamic_cast<juce::WebBrowserComponent*> (item->innerComponent()) : nullptr;
            return browser != nullptr && browser->isShowing() && findSystemControl (*browser) != nullptr;
        };

        if (item != nullptr && deliverMessagesUntil (browserShows, 60000))
        {
            const auto* control = findSystemControl (*browser);
            say (juce::String ("browser: the system's control, ") + (control->isControlOpen() ? "open" : "not open")
                 + ", " + juce::String (control->getWidth()) + " x " + juce::String (control->getHeight()));

            // Configuring the item again navigates again.
            item->configureItem();
            say ("configured again");
        }
        else
        {
            say ("browser: none");
        }

        const auto close = window.getCloseButton()->getScreenBounds().getCentre();
        say ("close button at " + juce::String (close.x) + "," + juce::String (close.y));

        while (! window.closed)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        page.deleteFile();
        say ("closed");
        return 0;
    }
}

int main()
{
    juce::ScopedJuceInitialiser_GUI gui;
    return run();
}
