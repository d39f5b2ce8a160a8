/*
 * Registers the TestCommands component and makes four of its methods callable by name as
 * operations.
 */
#include "tests/commands/CommandTestSupport.h"

TQ_REGISTER_COMPONENT(TestCommands, engine::Component) {
    type.Operation("Mark", &TestCommands::Mark);
    type.Operation("Hold", &TestCommands::Hold);
    type.Operation("Note", &TestCommands::Note);
    type.Operation("Plain", &TestCommands::Plain);
}
