#include "layout/engine/ResourceProvider.h"

#include <atomic>

namespace tavrin
{

namespace
{
    std::atomic<const ResourceProvider*> installedProvider { nullptr };
}

void setResourceProvider (const ResourceProvider* provider) noexcept
{
    installedProvider = provider;
}

const ResourceProvider* getResourceProvider() noexcept
{
    return installedProvider;
}

juce::StringArray listEmbeddedResourceNames()
{
    if (auto* provider = getResourceProvider())
        return provider->listResourceNames();

    return {};
}

juce::Image loadEmbeddedImage (const juce::String& name)
{
    auto* provider = getResourceProvider();

    if (provider == nullptr || name.isEmpty())
        return {};

    const auto resource = provider->findResource (name);

    if (resource.data == nullptr || resource.size <= 0)
        return {};

    // Decodes on a cache miss (blocks of four bytes or fewer give a null image) and adds
    // only valid images to the cache.
    return juce::ImageCache::getFromMemory (resource.data, resource.size);
}

} // namespace tavrin
