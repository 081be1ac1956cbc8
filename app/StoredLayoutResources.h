#pragma once

/**
    Readies the layout engine for the program's two panels: the stored resources become
    the engine's resource provider, so layout image names such as "Sliderbutton_png" find
    the pictures stored in the program.

    Each panel calls it before it registers its standard item types and looks; the first
    call does the work, later ones change nothing. Message thread only, like the engine.

    @see tavrin::setResourceProvider
*/
namespace StoredLayoutResources
{
    void prepareLayoutEngine();
}
