#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "resources/ResourceStore.h"
#include "sim/SimulatedZrv51.h"

#include <string>
#include <vector>

/** Small helpers shared by the control-panel and main-window tests. */
namespace AppTestSupport
{
    /** A stored picture by its resource name, decoded through the image cache as the
        program loads it (so it is the very image the program draws). */
    inline juce::Image storedPicture (const char* name)
    {
        int size = 0;
        const auto* data = ResourceStore::findResource (name, size);
        return juce::ImageCache::getFromMemory (data, size);
    }

    /** How many times longer than on a plain build a wait may take: the sanitizer builds
        set ZRV51_E2E_TIME_SCALE for every test, as for the end-to-end tests (at least 1). */
    inline int waitScale()
    {
        static const int scale = juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("ZRV51_E2E_TIME_SCALE", "1").getIntValue());
        return scale;
    }

    /** Turns the message loop until the condition holds or the time is up (the time
        stretched by waitScale()). */
    template <typename Condition>
    bool runUntil (Condition condition, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (timeoutMs * waitScale());

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        return true;
    }

    inline void runFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** The heartbeat request, as the simulated device's log shows it. */
    inline const std::string heartbeatPacket = "51 C4 0B 00 00 03 00 10 BC 02 60 FE";

    /** The packets written to the simulated device since its log was last cleared, as hex
        texts, leaving out the heartbeat. */
    inline std::vector<std::string> requestsWithoutHeartbeat()
    {
        std::vector<std::string> requests;

        for (auto& packet : zrv51sim::getPacketsToDevice())
            if (auto hex = zrv51sim::toHex (packet); hex != heartbeatPacket)
                requests.push_back (hex);

        return requests;
    }

    /** A mouse event at the centre of a component, coming from that component. */
    inline juce::MouseEvent mouseEventOn (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto centre = component.getLocalBounds().getCentre().toFloat();

        return { juce::Desktop::getInstance().getMainMouseSource(), centre, {},
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, centre, now, 1, false };
    }

    /** Paints a component (and its children) into an ARGB image of its size, on black. */
    inline juce::Image render (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()),
                           juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        component.paintEntireComponent (g, true);
        return image;
    }

    /** The largest red channel value inside an area of an image. */
    inline int maximumRed (const juce::Image& image, juce::Rectangle<int> area)
    {
        int maximum = 0;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                maximum = juce::jmax (maximum, (int) image.getPixelAt (x, y).getRed());

        return maximum;
    }

    /** Counts the pixels of an area whose colour is within a small distance of a colour. */
    inline int countPixelsNear (const juce::Image& image, juce::Rectangle<int> area,
                                juce::Colour colour, int tolerance = 24)
    {
        int count = 0;
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = image.getPixelAt (x, y);

                if (std::abs (p.getRed() - colour.getRed()) <= tolerance
                    && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                    && std::abs (p.getBlue() - colour.getBlue()) <= tolerance)
                    ++count;
            }

        return count;
    }
}
