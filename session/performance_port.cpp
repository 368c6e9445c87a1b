#include "session/performance_port.h"

std::unique_ptr<PerformancePort> make_performance_port(LogicAnalyzer*, Prop*) { return nullptr; }
