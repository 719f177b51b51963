// The project commands of the main window.
#include "ui/Main_Form_Unit.h"

void TMain_Form::New_Project_ActExecute() {}
void TMain_Form::Open_ActExecute() {}
void TMain_Form::Save_ActExecute() {}
// Returns false on each call. The caller may pass null for `attempted`; otherwise the flag is set
// to false, so the result reads as no save attempted rather than a failed one.
bool TMain_Form::Save_Project(bool* attempted) {
    if (attempted) *attempted = false;
    return false;
}
void TMain_Form::Import_Data_From_Dev_ActExecute() {}
void TMain_Form::Create_Component_ActExecute() {}
void TMain_Form::Remove_Component_ActExecute() {}
void TMain_Form::Create_Area_ActExecute() {}
void TMain_Form::Remove_Area_ActExecute() {}
void TMain_Form::Caculate_ActExecute() {}
void TMain_Form::Group_Caculate_BtnClick() {}
