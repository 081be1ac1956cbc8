#pragma once

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "app/NoiseControlApplication.h"

/** A fresh folder for one test, removed afterwards. */
struct TemporaryFolder
{
    TemporaryFolder() { folder.createDirectory(); }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File folder { juce::File::createTempFile ("zrv51-app-test") };
};

/** Unpacks the stored updater archive into a new "ZRV51" folder under root, as start-up
    does next to the executable, and gives that folder. */
inline juce::File unpackStoredUpdaterInto (const juce::File& root)
{
    const auto updaterFolder = root.getChildFile ("ZRV51");
    NoiseControlApplication::prepareUpdaterFolder (updaterFolder);
    return updaterFolder;
}
