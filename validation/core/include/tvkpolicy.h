// Where the builds of the framework differ. The validation library and the
// performance monitor compile the same framework sources; each links one
// source file of its own that defines TVKPolicy() and the global definition
// table CPropDef::ms_GlobalPropDefs.
#pragma once

#include "service/berr.h"

// A model name and its card family (tvktestcard.h).
struct TVKModelFamily;

struct TVKBuildPolicy {
  // The first line of the settings file.
  const char* settingsHeader;
  // Put behind the source name in assertion texts ("propbase" + suffix).
  const char* assertSourceSuffix;
  // An enumeration assigned a number as text stores that value's name
  // (otherwise only names of the list are taken).
  bool enumTakesNumber;
  // Pools take the root object's properties (their kind flag is the root's).
  bool poolIsRoot;
  // The card family of each model name the build knows, ended by a null
  // name; a name is looked up exactly.
  const TVKModelFamily* modelFamilies;
};

const TVKBuildPolicy& TVKPolicy();

// The assertion error of the framework: kind es_ASSERTION, the text
// "<source>: <expression>" and the source line.
BErr TVKAssertion(const char* source, const char* expression, int line);
