// Placeholder until this screen is built.
#include "States.h"

void CreditsLoad() {}
void CreditsInit() {}
void CreditsUpdate() {}
void CreditsDraw() {}
void CreditsFree() {}
void CreditsUnload() {}
