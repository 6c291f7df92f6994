Begin V "
End
Attribute VB_Name="e"
Private mOther 
Attribute mOther.
Attribute 
Attribute mOther.