#include "app/NoiseControlApplication.h"

// The framework's entry point: single-instance check, initialise, message loop, shutdown.
START_JUCE_APPLICATION (NoiseControlApplication)
