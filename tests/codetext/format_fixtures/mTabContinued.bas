Attribute VB_Name = "mTabContinued"
Option Explicit

Public Function Check(ByVal a As Boolean,	_
                      ByVal b As Boolean) As Boolean
    Dim i As Long
    Do
        i = i + 1
    Loop Until a Or	_
        b
    For i = 1 To 3
        Debug.Print i;	_
            " of 3"
    Next i ' done	_
x = 1
    If a And	_
       b Then ' both	_
                 so: Check = True
        Check = True
    End If
    Select Case i 	_
        + 1
        Case 1: Check = False ' one	_  
            more: Exit Function
    End Select
	' a comment line	_
	  that goes on
    With Screen	_
		_
    : .MousePointer = 0
    End With
End Function
