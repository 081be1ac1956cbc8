/*
 * Fills the engine's standard look table with this library's five general-purpose looks. Each
 * entry is a maker built by makerOf, a captureless lambda that returns a new default-constructed
 * look on every call, so no two calls share an object.
 */
#include "layout/items/StandardLooks.h"

#include "layout/engine/StandardLookAndFeels.h"
#include "layout/items/JuceLookAndFeels.h"
#include "layout/items/Skeuomorphic.h"
#include "layout/items/TavrinLookAndFeel.h"

namespace tavrin
{

namespace
{
    template <typename LookType>
    LookAndFeelMaker makerOf()
    {
        return [] { return std::make_unique<LookType>(); };
    }
}

void installStandardLooks()
{
    setStandardLookAndFeelMaker ("LookAndFeel_V2", makerOf<JuceLookAndFeel_V2>());
    setStandardLookAndFeelMaker ("LookAndFeel_V3", makerOf<JuceLookAndFeel_V3>());
    setStandardLookAndFeelMaker ("LookAndFeel_V4", makerOf<JuceLookAndFeel_V4>());
    setStandardLookAndFeelMaker ("TavrinCrest",    makerOf<LookAndFeel>());
    setStandardLookAndFeelMaker ("Skeuomorphic",   makerOf<Skeuomorphic>());
}

} // namespace tavrin
