Attribute VB_Name = "mCommentedOut"
Option Explicit

' Code that was replaced, kept commented out as people keep it: chained with " _",
' runs of blanks inside, too long to stand on one line once joined.
Public Function OrdersSql(ByVal dFrom As Date, ByVal dTo As Date, ByVal sCustomer As String) As String
Dim sSQL As String
'    sSQL = "SELECT o.OrderID,      o.OrderDate,     o.RequiredDate,    o.ShippedDate, " _
'        & "       o.Freight,      o.ShipName,      o.ShipAddress,     o.ShipCity, " _
'        & "       o.ShipRegion,   o.ShipCountry,   o.ShipPostalCode, " _
'        & "       c.CompanyName,  c.ContactName,   c.Phone,           c.Fax, " _
'        & "       e.LastName & ', ' & e.FirstName AS EmployeeName " _
'        & "  FROM ((Orders AS o " _
'        & "       INNER JOIN Customers AS c   ON o.CustomerID = c.CustomerID) " _
'        & "       INNER JOIN Employees AS e   ON o.EmployeeID = e.EmployeeID) " _
'        & " WHERE o.OrderDate >= #" & Format$(dFrom, "mm/dd/yyyy") & "# " _
'        & "   AND o.OrderDate <  #" & Format$(dTo, "mm/dd/yyyy") & "# " _
'        & "   AND o.CustomerID = '" & Replace$(sCustomer, "'", "''") & "' " _
'        & "   AND o.Cancelled = False    AND o.Archived = False " _
'        & "   AND (o.ShipCountry = 'Germany'   OR o.ShipCountry = 'Austria') " _
'        & "   AND o.Freight     > 0 " _
'        & "   AND EXISTS (SELECT *  FROM [Order Details] AS d " _
'        & "                WHERE d.OrderID = o.OrderID " _
'        & "                  AND d.Quantity  > 0) " _
'        & "ORDER BY c.CompanyName, " _
'        & "         o.OrderDate DESC, " _
'        & "         o.OrderID"
    If Len(sCustomer) > 0 Then
        '    sMsg = "The order  " & lOrderID & "  could not be shipped:" & vbCrLf & vbCrLf _
		'         & "    Customer:      " & rs!CompanyName & vbCrLf _
		'         & "    Contact:       " & rs!ContactName & " (" & rs!Phone & ")" & vbCrLf _
		'         & "    Address:       " & rs!Address & ", " & rs!PostalCode & " " & rs!City & vbCrLf _
		'         & "    Ordered on:    " & Format$(rs!OrderDate, "dd mmm yyyy") & vbCrLf _
		'         & "    Wanted by:     " & Format$(rs!RequiredDate, "dd mmm yyyy") & vbCrLf _
		'         & "    Shipper:       " & Nz(rs!ShipperName, "(none chosen yet)") & vbCrLf _
		'         & "    Freight:       " & Format$(rs!Freight, "#,##0.00") & vbCrLf & vbCrLf _
		'         & "The lines below are short in the warehouse;   the order waits for them:" & vbCrLf _
		'         & sShortLines & vbCrLf _
		'         & "Ask the customer whether a part delivery is welcome,  or move the date " _
		'         & "with the button   Postpone   on the order form.  The customer is told " _
		'         & "by mail when the date moves;   check the mail address first." & vbCrLf _
		'         & "(This message is written to the log as well:  " & App.Path & "\ship.log)"
        sSQL = "SELECT o.OrderID, o.OrderDate, o.RequiredDate, o.ShippedDate, o.Freight, o.ShipName, " & _
               "o.ShipAddress, o.ShipCity, o.ShipRegion, o.ShipCountry, o.ShipPostalCode " & _
               "FROM Orders AS o WHERE o.CustomerID = '" & Replace$(sCustomer, "'", "''") & "'" '  aCols = Array("OrderID",        "Order",          800, _
          '                "OrderDate",      "Ordered",        1100, _
          '                "RequiredDate",   "Wanted",         1100, _
          '                "ShippedDate",    "Shipped",        1100, _
          '                "CompanyName",    "Customer",       2400, _
          '                "ContactName",    "Contact",        1800, _
          '                "ContactTitle",   "Title",          1500, _
          '                "EmployeeName",   "Taken by",       1800, _
          '                "ShipperName",    "Shipper",        1600, _
          '                "Freight",        "Freight",         900, _
          '                "OrderTotal",     "Total",          1000, _
          '                "ShipAddress",    "Street",         2000, _
          '                "ShipCity",       "City",           1400, _
          '                "ShipCountry",    "Country",        1200, _
          '                "ShipRegion",     "Region",          900, _
          '                "ShipPostalCode", "Postal code",     900, _
          '                "Cancelled",      "Cancelled",       700, _
          '                "Archived",       "Archived",        700)   ' hidden:  "Notes",  "Remarks"
    Else
Retry:   '   db.Execute "INSERT INTO OrderHistory ( OrderID,   CustomerID,  EmployeeID,  ChangedOn,  ChangedBy, " _
  '            & "                           OldState,  NewState,    OldFreight,  NewFreight, Reason ) " _
  '            & "VALUES ( " & lOrderID & ",   '" & sCustomer & "',   " & lEmployee & ", " _
  '            & "         #" & Format$(Now, "mm/dd/yyyy hh:nn:ss") & "#,  '" & CurrentUserName() & "', " _
  '            & "         '" & sOldState & "',  '" & sNewState & "', " _
  '            & "         " & Str$(cOldFreight) & ",   " & Str$(cNewFreight) & ", " _
  '            & "         '" & Replace$(Left$(sReason, 255), "'", "''") & "' )", dbFailOnError _
  '   If db.RecordsAffected <> 1 Then   Err.Raise vbObjectError + 512, "OrderHistory", _
  '            "The history of order " & lOrderID & " could not be written;   " _
  '          & "the change itself was saved.  Ask the administrator to look at table   " _
  '          & "OrderHistory, whose key may have run out:  it is a Long counting from one.  " _
  '          & "Until then every change of an order is refused,   for a change without " _
  '          & "its history cannot be audited."
        Rem   The old report read the orders twice:   once for the totals and once for the lines, _
        Rem   and the two reads could disagree when an order changed in between,   which happened _
        Rem   at month end when the warehouse books the last shipments of the month while the _
        Rem   accounts department already prints the reports.   The totals are now computed from _
        Rem   the lines in the same query,   so the report is consistent with itself, but it may _
        Rem   still disagree with an invoice printed a minute earlier.   That is accepted:  the _
        Rem   invoice is what the customer pays,   the report is for the managers,  and it says _
        Rem   at its foot the moment its data was read.   Do not bring back the second read to _
        Rem   make the report faster:   it was measured slower on every database tried,  large _
        Rem   or small,   because Jet runs the second query without the index on OrderID, and _
        Rem   the report then takes minutes on the databases of the two largest branches,  whose _
        Rem   managers print it every morning before the shops open,   and who have asked more _
        Rem   than once for the old report back;   they were shown the two versions side by side.
        sSQL = "SELECT * FROM Orders":   Rem  UPDATE Orders   SET  Archived = True,   ArchivedOn = Date(),   ArchivedBy = CurrentUser() _
     WHERE  ShippedDate   <  DateAdd('yyyy', -2, Date()) _
       AND  Cancelled     =  False _
       AND  NOT EXISTS ( SELECT  *  FROM  Invoices AS i _
                          WHERE  i.OrderID = Orders.OrderID   AND   i.Paid = False ) _
       AND  NOT EXISTS ( SELECT  *  FROM  Complaints AS k _
                          WHERE  k.OrderID = Orders.OrderID   AND   k.Closed = False ) _
       AND  NOT EXISTS ( SELECT  *  FROM  Returns AS r _
                          WHERE  r.OrderID = Orders.OrderID   AND   r.Credited = False ) _
       AND  NOT EXISTS ( SELECT  *  FROM  Subscriptions AS s _
                          WHERE  s.FirstOrderID = Orders.OrderID   AND   s.Ended = False ) _
       AND  CustomerID  IN ( SELECT  CustomerID  FROM  Customers _
                              WHERE  Active = True   AND   KeepHistory = False ) ; _
     -- run once a year by hand before the audit,   never from the program:   it cannot be _
     -- undone,   and the archive tables are filled by the nightly job that reads this flag. _
     -- The job also mails the branch managers the list of the orders archived that night, _
     -- so that a branch can ask for one back within the week:   after that it is gone.
        '   the old query _
        '       read every order _
        '           of every customer
    End If
    ' The query above was replaced when the report moved to the order lines. It read every order of _
        the customer between the two dates, with its shipper and its employee, and was slow on large _
        databases because Jet could not use the index on OrderDate through the DateValue calls that an _
        earlier version had around both sides of the comparison. The new query compares the dates as _
        they are stored and lets the caller pass midnight of the day after the last day wanted. Keep _
        this note until the report has run a full quarter on the new query without complaints from _
        the accounts department, who check its totals against the invoices every month end, and then _
        delete it with the commented-out query above, which is kept only to compare the results of _
        the two queries when a total is questioned. The old query also left out orders without lines.
    OrdersSql = sSQL
End Function

Public Sub Deep()
    Dim i As Long, j As Long, k As Long
    For i = 1 To 2
        For j = 1 To 2
            For k = 1 To 2
' w0001 w0002 w0003 w0004 w0005 w0006 w0007 w0008 w0009 w0010 w0011 w0012 w0013 w0014 w0015 w0016 w0017 w0018 w0019 w0020 w0021 w0022 w0023 w0024 w0025 w0026 w0027 w0028 w0029 w0030 w0031 w0032 w0033 w0034 w0035 w0036 w0037 w0038 w0039 w0040 w0041 w0042 w0043 w0044 w0045 w0046 w0047 w0048 w0049 w0050 w0051 w0052 w0053 w0054 w0055 w0056 w0057 w0058 w0059 w0060 w0061 w0062 w0063 w0064 w0065 w0066 w0067 w0068 w0069 w0070 w0071 w0072 w0073 w0074 w0075 w0076 w0077 w0078 w0079 w0080 w0081 w0082 w0083 w0084 w0085 w0086 w0087 w0088 w0089 w0090 w0091 w0092 w0093 w0094 w0095 w0096 w0097 w0098 w0099 w0100 w0101 w0102 w0103 w0104 w0105 w0106 w0107 w0108 w0109 w0110 w0111 w0112 w0113 w0114 w0115 w0116 w0117 w0118 w0119 w0120 w0121 w0122 w0123 w0124 w0125 w0126 w0127 w0128 w0129 w0130 w0131 w0132 w0133 w0134 w0135 w0136 w0137 w0138 w0139 w0140 w0141 w0142 w0143 w0144 w0145 w0146 w0147 w0148 w0149 w0150 w0151 w0152 w0153 w0154 w0155 w0156 w0157 w0158 w0159 w0160 w0161 w0162 w0163 w0164 w0165 w0166 w0167 w0168 w0169 w0170xx
            Next k
        Next j
    Next i
End Sub
