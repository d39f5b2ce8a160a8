/*
 * Makes the test recorder known to the type registry, so that tests can reach its fields and
 * operations by name, as scene files and stored calls do. The onHook callback is not listed here
 * and stays reachable from C++ alone, and Count is exposed through its getter.
 */
#include "tests/engine/object/ObjectTestSupport.h"

TQ_REGISTER_COMPONENT(TestRecorder, engine::Component) {
    type.Field("label", &TestRecorder::label);
    type.Field("count", &TestRecorder::count);
    type.Field("speed", &TestRecorder::speed);
    type.Field("other", &TestRecorder::other);
    type.Field("peer", &TestRecorder::peer);
    type.Field("numbers", &TestRecorder::numbers);
    type.Field("layers", &TestRecorder::layers);
    type.Field("onPoked", &TestRecorder::onPoked);
    type.Field("onCounted", &TestRecorder::onCounted);
    type.Operation("Poke", &TestRecorder::Poke);
    type.Operation("AddCount", &TestRecorder::AddCount);
    type.Operation("Twice", &TestRecorder::Twice);
    type.Operation("SetLabel", &TestRecorder::SetLabel);
    type.Operation("Befriend", &TestRecorder::Befriend);
    type.Operation("Repeat", &TestRecorder::Repeat);
    type.Property("Count", &TestRecorder::Count);
}
