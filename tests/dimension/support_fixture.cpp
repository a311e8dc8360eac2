// The entity suites' fixture (tests/entities/entity_fixture.h), built into this suite too.
#include "tests/entities/support_fixture.cpp"  // NOLINT(bugprone-suspicious-include)
