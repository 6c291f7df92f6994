Attribute VB_Name = "mStrings"
Option Explicit

Public Enum PadSide
    padLeft = 0
    padRight = 1
End Enum

' Pads Text with blanks to Width characters.
Public Function Pad(ByVal Text As String, ByVal Width As Long, _
                    Optional ByVal Side As PadSide = padRight) As String
    If Len(Text) >= Width Then
        Pad = Text
    ElseIf Side = padLeft Then
        Pad = Space$(Width - Len(Text)) & Text
    Else
        Pad = Text & Space$(Width - Len(Text))
    End If
End Function

Public Function Quote(ByVal Text As String) As String: Quote = """" & Text & """": End Function
