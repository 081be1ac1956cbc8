#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "layout/engine/Container.h"
#include "layout/engine/GuiBuilder.h"
#include "layout/engine/GuiItem.h"
#include "layout/engine/GuiState.h"
#include "layout/engine/ResourceProvider.h"
#include "resources/ResourceStore.h"

#include <map>

// The framework's own step of its message loop; its modal loops are not built into the
// framework library, so tests run the loop with this.
namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace tavrin::test
{

//==============================================================================
/** The small pictures of tests/layout_items/fixtures, stored under "<file>_png" names,
    read once and kept for the whole run: the framework's image cache keys images by the
    address of their bytes, so the bytes must never move or be reused. */
class FixtureResources  : public ResourceProvider
{
public:
    static const FixtureResources& get()
    {
        static const FixtureResources instance;
        return instance;
    }

    StoredResource findResource (const juce::String& name) const override
    {
        if (auto found = blocks.find (name); found != blocks.end())
            return { found->second.getData(), (int) found->second.getSize() };

        return {};
    }

    juce::StringArray listResourceNames() const override
    {
        juce::StringArray names;

        for (const auto& entry : blocks)
            names.add (entry.first);

        return names;
    }

private:
    FixtureResources()
    {
        for (const auto& file : juce::File (ZRV51_FIXTURE_DIR).findChildFiles (juce::File::findFiles, false, "*.png"))
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            blocks.emplace (file.getFileNameWithoutExtension() + "_png", std::move (bytes));
        }
    }

    std::map<juce::String, juce::MemoryBlock> blocks;
};

/** The resources stored in the program, as the program's panels see them. */
class StoredResources  : public ResourceProvider
{
public:
    static const StoredResources& get()
    {
        static const StoredResources instance;
        return instance;
    }

    StoredResource findResource (const juce::String& name) const override
    {
        int size = 0;
        const auto* data = ResourceStore::findResource (name.toRawUTF8(), size);
        return { data, size };
    }

    juce::StringArray listResourceNames() const override
    {
        return juce::StringArray (ResourceStore::resourceNames, ResourceStore::namedResourceListSize);
    }
};

/** Installs a provider for a while, then puts the previous one back. */
struct ScopedResources
{
    explicit ScopedResources (const ResourceProvider& provider)
        : previous (getResourceProvider())
    {
        setResourceProvider (&provider);
    }

    ~ScopedResources()      { setResourceProvider (previous); }

    const ResourceProvider* previous;
};

/** The picture a fixture file holds (decoded through the engine, as items load it). */
inline juce::Image fixtureImage (const juce::String& fileName)
{
    ScopedResources resources (FixtureResources::get());
    return loadEmbeddedImage (fileName + "_png");
}

//==============================================================================
/** The component a test's layout is built under. A test that puts it on the desktop
    makes it an opaque window, and an opaque component must paint all of itself. */
struct PanelParent  : juce::Component
{
    void paint (juce::Graphics& g) override     { g.fillAll (juce::Colours::black); }
};

//==============================================================================
/** A layout built the way the panels build theirs: size, standard tables, triggers,
    layout text, build. */
struct ItemPanel
{
    ItemPanel (const juce::String& layoutText, int width, int height,
               std::function<void (GuiState&)> registerTriggers = {})
    {
        parent.setSize (width, height);

        builder.registerStandardLookAndFeels();
        builder.registerStandardFactories();

        if (registerTriggers != nullptr)
            registerTriggers (state);

        state.loadGuiXml (layoutText.toRawUTF8());
        builder.buildUnderParent (parent);
    }

    template <typename ItemType>
    ItemType& item (const juce::String& id)
    {
        auto* found = builder.findItemById<ItemType> (id);

        if (found == nullptr)
            throw std::runtime_error (("no item of the expected type: " + id).toStdString());

        return *found;
    }

    /** Configures the whole tree again, as a media or class change does. */
    void reconfigure()
    {
        builder.getRootItem()->configureItem();
    }

    PanelParent parent;
    GuiState state;
    GuiBuilder builder { state };
};

/** A layout text: "layout" with one absolute root View holding the given elements, each
    filling it. */
inline juce::String layoutWith (const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><layout><View display=\"contents\">"
         + children + "</View></layout>";
}

/** The text of a stored layout ("panel_xml", "update_xml") as the program loads it. */
inline juce::String storedLayoutText (const char* resourceName)
{
    int size = 0;
    const auto* data = ResourceStore::findResource (resourceName, size);
    return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
}

//==============================================================================
/** Paints a component and its children into a new software-rendered image. */
inline juce::Image renderComponent (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

/** A blank software-rendered image to draw into. */
inline juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

/** True when two colours differ by at most the tolerance in every channel. */
inline bool colourNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    return std::abs (actual.getRed()   - expected.getRed())   <= tolerance
        && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue()  - expected.getBlue())  <= tolerance
        && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 2)
{
    const auto actual = image.getPixelAt (x, y);

    if (colourNear (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (true)
                                         << ", expected " << expected.toDisplayString (true);
}

/** The smallest rectangle holding every pixel of an image that matches a test. */
template <typename Predicate>
juce::Rectangle<int> boundsOfPixels (const juce::Image& image, Predicate matches)
{
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (matches (image.getPixelAt (x, y)))
            {
                left = juce::jmin (left, x);   right = juce::jmax (right, x);
                top = juce::jmin (top, y);     bottom = juce::jmax (bottom, y);
            }
        }
    }

    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

/** Delivers the framework's pending asynchronous notifications for a while. */
inline void deliverMessages (juce::uint32 milliseconds = 30)
{
    const auto end = juce::Time::getMillisecondCounter() + milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** How many times longer than on a plain build a wait may take: the sanitizer builds set
    ZRV51_E2E_TIME_SCALE for every test, as for the end-to-end tests (at least 1). */
inline juce::uint32 waitScale()
{
    static const auto scale = (juce::uint32) juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("ZRV51_E2E_TIME_SCALE", "1").getIntValue());
    return scale;
}

/** Sends each window on the desktop one X event that means nothing (a property change).
    The framework handles X events when its connection becomes readable; events that Xlib
    read into its own queue during a synchronous call (a live query of the pointer, say)
    wait there until the next event arrives. A user's hand always sends the next one; a
    test's pointer is still, so a wait for the effect of its input sends this instead,
    which moves nothing. */
inline void wakeTheWindows()
{
    static int serial = 0;
    auto& desktop = juce::Desktop::getInstance();

    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        return;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* peer = desktop.getComponent (i)->getPeer())
        {
            juce::ChildProcess xprop;
            const auto window = juce::String ((juce::pointer_sized_uint) peer->getNativeHandle());

            if (xprop.start (juce::StringArray { "xprop", "-id", window, "-f", "_ZRV51_TEST_WAKE", "32c",
                                                 "-set", "_ZRV51_TEST_WAKE", juce::String (++serial) }, 0))
                xprop.waitForProcessToFinish (2000);
        }
}

/** Runs the message loop until a condition holds or the time runs out (the time stretched
    by waitScale()); true when it held. Each half second it has not, the windows get a
    wake-up (wakeTheWindows). */
template <typename Condition>
bool deliverMessagesUntil (Condition condition, juce::uint32 timeoutMilliseconds)
{
    const auto start = juce::Time::getMillisecondCounter();
    const auto end = start + timeoutMilliseconds * waitScale();
    auto nextWake = start + 500;

    while (! condition())
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (now >= end)
            return false;

        if (now >= nextWake)
        {
            wakeTheWindows();
            nextWake = juce::Time::getMillisecondCounter() + 500;
        }

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

} // namespace tavrin::test
